#pragma once
// The hand-off of one capture to the engine: the configured region cut out of
// the frozen screen, encoded, and queued under the next capture id.

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

// Queues one task on the engine; false when the engine refuses it.
using QueueCaptureTask = std::function<bool(int captureId, const std::string& jpeg)>;

// Crops `region` (physical pixels) out of `pixels` covering `shot` and hands
// the JPEG to `queue` with the capture id advanced by one. A region that does
// not fit the capture (say, after a change of resolution) logs "ClipImage
// failed", queues nothing and leaves the id as it was. False when nothing was
// queued.
bool ClipConfirm(const std::string& pixels, const RECT& shot, const RECT& region, std::atomic<int>& captureId,
                 const QueueCaptureTask& queue);
