/*
 * Turns error codes, load errors and response details into text; an error shows both its number
 * and its name.
 */
#include "engine/ads/ad_types.h"

namespace rodovia {

const char* adErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Internal:
            return "internal error";
        case AdErrorCode::InvalidRequest:
            return "invalid request";
        case AdErrorCode::Network:
            return "network error";
        case AdErrorCode::NoFill:
            return "no fill";
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new one lacks a name.
    return "unknown";
}

std::string AdError::toString() const {
    return "Code: " + std::to_string(static_cast<int>(code)) + " (" + adErrorCodeName(code) +
           "), Message: " + message;
}

std::string ResponseInfo::toString() const {
    return "Response id: " + responseId + ", Ad source: " + adSource + ", Ad unit: " + adUnitId;
}

}  // namespace rodovia
