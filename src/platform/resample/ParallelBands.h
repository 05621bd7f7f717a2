#pragma once

#include <functional>

namespace lumigraf::resample {

// Splits rows 0 .. rows - 1 into consecutive bands and runs work(first, end) for each,
// on several threads when the job is big enough (work is a rough count of
// multiply-adds) and on the calling thread otherwise. An exception thrown by any band
// is passed on once every band has finished.
void forEachBand(int rows, double work, const std::function<void(int first, int end)>& band);

} // namespace lumigraf::resample
