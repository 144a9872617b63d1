/*
 * Keeps a running count of review requests in preferences and logs it; past the third request the
 * message changes, but the count still rises.
 */
#include "app/core/iOSReviewRequest.h"

#include "app/core/PrefKeys.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

void iOSReviewRequest::Request() {
    int count = engine::Prefs::GetInt(PrefKeys::IOSRequest, 0) + 1;
    engine::Prefs::SetInt(PrefKeys::IOSRequest, count);
    if (count > 3) {
        engine::Log::Info("Sorry Requests is more than 3 time!");
    } else {
        engine::Log::Info("Requests number is: {}", count);
    }
}
