// Names of key codes.
#pragma once

namespace tarnwick::input {

// Letter and digit codes equal the ASCII codes of the capital letters and digits, so C_KEY is 'C'
// (67). A lower-case 'c' (99) does not match.
class ExtendedKeyboard {
public:
    // A key code, not a character code: '~' is 126 in ASCII.
    static constexpr unsigned TILDE = 192;
    static constexpr unsigned TOP_0_KEY = 48, TOP_1_KEY = 49, TOP_2_KEY = 50, TOP_3_KEY = 51, TOP_4_KEY = 52,
                              TOP_5_KEY = 53, TOP_6_KEY = 54, TOP_7_KEY = 55, TOP_8_KEY = 56, TOP_9_KEY = 57;
    static constexpr unsigned A_KEY = 65, B_KEY = 66, C_KEY = 67, D_KEY = 68, E_KEY = 69, F_KEY = 70,
                              G_KEY = 71, H_KEY = 72, I_KEY = 73, J_KEY = 74, K_KEY = 75, L_KEY = 76,
                              M_KEY = 77, N_KEY = 78, O_KEY = 79, P_KEY = 80, Q_KEY = 81, R_KEY = 82,
                              S_KEY = 83, T_KEY = 84, U_KEY = 85, V_KEY = 86, W_KEY = 87, X_KEY = 88,
                              Y_KEY = 89, Z_KEY = 90;
};

}  // namespace tarnwick::input
