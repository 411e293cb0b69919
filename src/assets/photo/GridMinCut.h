#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// The minimum cut of a graph whose nodes are the pixels of a grid, each joined to its eight
// neighbours and to the two terminals (source and sink), found with the augmenting-path search
// of Boykov and Kolmogorov: two search trees grow from the terminals and are mended after every
// augmentation instead of being built anew.
//
// The grid's shape is known, so a node's neighbours are found by offsets and its eight residual
// capacities lie next to each other; there are no edge lists to follow. The grid carries a frame
// of one node with no capacities around it, so no step needs to ask where the border is.
// Capacities are kept in single precision: the cut is exact for the rounded capacities, the
// rounding lies far below what the colour models can tell apart, and at half the memory the
// graph of a whole working copy stays in the processor's cache.
class GridMinCut {
public:
    // Neighbours in this order; the opposite of direction d is 7 - d.
    enum Direction : std::uint8_t {
        upLeft,
        up,
        upRight,
        left,
        right,
        downLeft,
        down,
        downRight,
    };
    static constexpr std::array<int, 8> dx{-1, 0, 1, -1, 1, -1, 0, 1};
    static constexpr std::array<int, 8> dy{-1, -1, -1, 0, 0, 1, 1, 1};

    // The edges between neighbouring pixels, the same for every cut of one image.
    class Edges {
    public:
        Edges(int width, int height);

        // Joins (x, y) and its neighbour towards `direction`, which must lie on the grid, with
        // capacity `weight` both ways.
        void join(int x, int y, Direction direction, double weight);

        int width() const { return columns - 2; }
        int height() const { return rows - 2; }

    private:
        friend class GridMinCut;
        int columns; // with the frame
        int rows;
        std::vector<float> capacity; // eight per node
    };

    explicit GridMinCut(const Edges& edges);

    // The capacities of the edges from the source to (x, y) and from (x, y) to the sink.
    void setTerminals(int x, int y, double fromSource, double toSink);

    // Finds the maximum flow; afterwards inSourceSegment tells each pixel's side of the cut.
    void solve();

    // Whether (x, y) lies on the source's side: every pixel that cannot reach the sink through
    // edges with capacity left. A pixel in neither tree may go to either side alone, but not
    // apart from the pixels it could still send flow to, so such pixels all go to the source.
    bool inSourceSegment(int x, int y) const {
        const auto at = std::size_t(node(x, y));
        return parent[at] == free || inSink[at] == 0;
    }

private:
    static constexpr std::int8_t free = -1;
    static constexpr std::int8_t terminal = 8;
    static constexpr std::int8_t orphan = 9;

    int node(int x, int y) const { return (y + 1) * columns + x + 1; }
    int neighbour(int node, int direction) const { return node + offset[direction]; }
    static int opposite(int direction) { return 7 - direction; }
    float& residual(int from, int direction) { return capacity[std::size_t(from) * 8 + direction]; }

    void activate(int node);
    int nextActive();
    // Grows the tree of `node` by one step; returns the source-side end and direction of the
    // edge that joins the two trees, or -1 when the node can grow no further.
    int grow(int node, int& direction);
    void augment(int sourceEnd, int direction);
    void makeOrphan(int node, bool first);
    void adopt(int orphanNode);

    int columns;
    std::array<int, 8> offset;
    std::vector<float> capacity;         // residual capacity towards each neighbour
    std::vector<float> terminalCapacity; // > 0: residual from the source, < 0: to the sink
    std::vector<std::int8_t> parent;     // direction towards the parent, or free/terminal/orphan
    std::vector<std::uint8_t> inSink;    // which tree the node belongs or last belonged to
    std::vector<int> stamp;              // when `distance` was last known to be right
    std::vector<int> distance;           // steps to the terminal
    std::vector<std::uint8_t> queued;
    std::vector<int> active; // a ring of the nodes that may still grow
    std::size_t activeHead = 0;
    std::size_t activeCount = 0;
    std::deque<int> orphans;
    int time = 0;
};
