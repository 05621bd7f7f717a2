#pragma once

#include "layers/Layer.h"

namespace lumigraf::test {

// One layer of each kind, every field away from its default, a multi-line text in
// Chinese and Cyrillic, absolute paths and some padding bytes that are not zero.
LayerStack sampleStack();

// Expects the two stacks to hold the same layers: kinds, records byte for byte and
// every string.
void expectSameStack(const LayerStack& actual, const LayerStack& expected);

} // namespace lumigraf::test
