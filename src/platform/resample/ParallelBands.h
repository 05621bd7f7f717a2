#pragma once

#include <functional>

namespace lumigraf::resample {

// Splits rows 0 .. rows - 1 into consecutive bands and runs work(first, end) for each,
// on several threads when the job is big enough (work is a rough count of
// multiply-adds) and on the calling thread otherwise. An exception thrown by any band
// is passed on once every band has finished.
void forEachBand(int rows, double work, const std::function<void(int first, int end)>& band);

// While one exists, forEachBand on this thread runs every band itself: for workers
// that already keep every core busy with pictures of their own.
class SerialBands {
public:
    SerialBands();
    ~SerialBands();
    SerialBands(const SerialBands&) = delete;
    SerialBands& operator=(const SerialBands&) = delete;

private:
    bool m_previous;
};

} // namespace lumigraf::resample
