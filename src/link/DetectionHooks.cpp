#include "link/DetectionHooks.h"

DetectionHooks& detectionHooks() {
    static DetectionHooks hooks;
    return hooks;
}

void resetDetectionHooks() {
    detectionHooks() = DetectionHooks{};
}
