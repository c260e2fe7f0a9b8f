/*
 * Keeps the one process-wide pointer to the ad service in use, and gives show results their
 * printable names.
 */
#include "engine/ads/ad_service.h"

namespace engine {

namespace {
AdService* current = nullptr;
}

std::string_view ToString(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

AdService* AdService::Current() {
    return current;
}

void AdService::SetCurrent(AdService* service) {
    current = service;
}

}  // namespace engine
