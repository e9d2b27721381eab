// The server recharges ink on its own clock, which runs in real time; the client recharges on the
// test's manual clock. The two part as far as a loaded machine makes the real one run ahead of the
// frames a test moves on, and each recharge interval by which they parted may give one side an ink
// more. `PartedClocks` is started with the test and tells how many inks apart the two may be.
#pragma once

#include <chrono>
#include <cmath>

#include "com/tarnwick/core/FrameTicker.h"
#include "qlm/model/UserManager.h"

namespace qlmtest {

class PartedClocks {
public:
    explicit PartedClocks(const tarnwick::core::FrameTicker& manual)
        : _manual(manual), _wallBegan(std::chrono::steady_clock::now()), _manualBegan(manual.nowMs()) {}

    // Milliseconds by which the real clock and the manual one have parted since the start.
    double partedMs() const {
        double wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _wallBegan).count();
        return std::abs(wallMs - (_manual.nowMs() - _manualBegan));
    }

    // How many recharges one side may have had that the other has not: one for each interval by
    // which the clocks parted, and half a minute for a start that happened before the clocks began.
    int inkApart() const {
        return static_cast<int>(
            std::ceil((partedMs() + 30000) / (qlm::model::UserManager::RECHARGE_INTERVAL_S * 1000.0)));
    }

private:
    const tarnwick::core::FrameTicker& _manual;
    std::chrono::steady_clock::time_point _wallBegan;
    double _manualBegan;
};

}  // namespace qlmtest
