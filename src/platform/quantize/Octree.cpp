#include "../Error.h"
#include "Quantize.h"

#include <array>
#include <cstdint>
#include <string>

namespace lumigraf::quantize {

namespace {

constexpr int kDepth = 8;

// Classic octree quantisation: each level splits the colour cube by one bit of each
// channel, leaves sit at depth 8 (one colour each) until the leaf count passes the
// limit, then the deepest internal node is folded into a leaf holding the sums of
// its children. Folding while adding keeps memory bounded for any picture.
class Octree {
public:
    explicit Octree(int maxColors) : m_maxColors(maxColors) { newNode(0); }

    void add(int r, int g, int b) {
        const int rgb = (r << 16) | (g << 8) | b;
        if (rgb == m_lastRgb) {
            // Runs of one colour are common; their leaf cannot have moved.
            addTo(m_lastLeaf, r, g, b);
            return;
        }
        int node = 0;
        for (int level = 0; level < kDepth && !m_nodes[node].leaf; ++level) {
            const int shift = 7 - level;
            const int branch =
                (((r >> shift) & 1) << 2) | (((g >> shift) & 1) << 1) | ((b >> shift) & 1);
            int child = m_nodes[node].children[branch];
            if (child < 0) {
                child = newNode(level + 1);
                m_nodes[node].children[branch] = child;
            }
            node = child;
        }
        addTo(node, r, g, b);
        m_lastRgb = rgb;
        m_lastLeaf = node;
        while (m_leaves > m_maxColors) {
            reduce();
            m_lastRgb = -1;
        }
    }

    std::vector<Rgb> palette() const {
        std::vector<Rgb> colours;
        collect(0, colours);
        return colours;
    }

private:
    struct Node {
        std::array<int, 8> children;
        std::uint64_t red = 0;
        std::uint64_t green = 0;
        std::uint64_t blue = 0;
        std::uint64_t count = 0;
        bool leaf = false;
    };

    void addTo(int index, int r, int g, int b) {
        Node& leaf = m_nodes[index];
        leaf.red += r;
        leaf.green += g;
        leaf.blue += b;
        ++leaf.count;
    }

    int newNode(int level) {
        int index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
            m_nodes[index] = Node{};
        } else {
            index = static_cast<int>(m_nodes.size());
            m_nodes.emplace_back();
        }
        m_nodes[index].children.fill(-1);
        if (level == kDepth) {
            m_nodes[index].leaf = true;
            ++m_leaves;
        } else {
            m_reducible[level].push_back(index);
        }
        return index;
    }

    // Folds the most recently created node of the deepest level that has internal
    // nodes; its children are then all leaves.
    void reduce() {
        int level = kDepth - 1;
        while (m_reducible[level].empty()) {
            --level;
        }
        const int index = m_reducible[level].back();
        m_reducible[level].pop_back();
        Node& node = m_nodes[index];
        for (int& child : node.children) {
            if (child < 0) {
                continue;
            }
            const Node& leaf = m_nodes[child];
            node.red += leaf.red;
            node.green += leaf.green;
            node.blue += leaf.blue;
            node.count += leaf.count;
            m_free.push_back(child);
            --m_leaves;
            child = -1;
        }
        node.leaf = true;
        ++m_leaves;
    }

    void collect(int index, std::vector<Rgb>& colours) const {
        const Node& node = m_nodes[index];
        if (node.leaf) {
            if (node.count > 0) {
                const auto mean = [&](std::uint64_t sum) {
                    return static_cast<std::uint8_t>((sum + node.count / 2) / node.count);
                };
                colours.push_back({mean(node.red), mean(node.green), mean(node.blue)});
            }
            return;
        }
        for (int child : node.children) {
            if (child >= 0) {
                collect(child, colours);
            }
        }
    }

    int m_maxColors;
    int m_leaves = 0;
    int m_lastRgb = -1;
    int m_lastLeaf = 0;
    std::vector<Node> m_nodes;
    std::vector<int> m_free;
    std::array<std::vector<int>, kDepth> m_reducible;
};

} // namespace

std::vector<Rgb> octreePalette(const FastBitmap& image, int maxColors) {
    if (maxColors < 1 || maxColors > 256) {
        throw Error("a palette must hold 1 to 256 colours, not " + std::to_string(maxColors));
    }
    Octree tree(maxColors);
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* p = image.row(y);
        for (int x = 0; x < image.width(); ++x, p += 3) {
            tree.add(p[2], p[1], p[0]);
        }
    }
    return tree.palette();
}

} // namespace lumigraf::quantize
