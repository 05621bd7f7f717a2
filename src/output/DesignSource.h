#pragma once

#include "layers/Layer.h"

namespace lumigraf {

// Where a run from the window gets the design it applies: the editor hands over its
// stack together with what its panels decide beyond the layers' records, so the run
// writes what the canvas shows.
class DesignSource {
public:
    virtual ~DesignSource() = default;
    virtual LayerStack design() const = 0;
};

// A stack as it stands, without panels (a benchmark's, a test's).
class StackDesign : public DesignSource {
public:
    explicit StackDesign(const LayerStack& stack) : m_stack(stack) {}
    LayerStack design() const override { return cloneStack(m_stack); }

private:
    const LayerStack& m_stack;
};

} // namespace lumigraf
