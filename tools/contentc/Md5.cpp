/*
 * Hashes a byte string with OpenSSL's one-shot digest call and spells the result as hexadecimal
 * text, or throws if the call fails.
 */
#include "Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace contentc {

std::string md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("[Md5] digest failed");
    static const char* HEX = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first, so byte 0x3f becomes "3f".
        out += HEX[digest[i] >> 4];
        out += HEX[digest[i] & 15];
    }
    return out;
}

}  // namespace contentc
