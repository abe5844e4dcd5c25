/*
 * Crops and encodes the region first, and only when that succeeds advances the shared capture id
 * and hands it with the JPEG to the queue.
 */
#include "ui/result_clip_confirm.h"

#include "ui/result_clip_image.h"
#include "utils/sm_log.h"

bool ClipConfirm(const std::string& pixels, const RECT& shot, const RECT& region, std::atomic<int>& captureId,
                 const QueueCaptureTask& queue) {
    std::string jpeg;
    if (!ClipImage(pixels, shot, region, jpeg)) {
        SM_LOG_WARN("ClipImage failed");
        return false;
    }
    // Pre-increment: the id queued is the new value, so a counter at 0 queues id 1.
    const int id = ++captureId;
    if (!queue(id, jpeg)) {
        SM_LOG_WARN("do translate failed");
        return false;
    }
    return true;
}
