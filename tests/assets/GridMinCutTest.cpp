#include "assets/photo/GridMinCut.h"

#include <queue>

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

// A grid graph written out plainly: node 0 is the source, 1 the sink, pixel (x, y) is
// 2 + y * width + x.
struct PlainGraph {
    int width;
    int height;
    std::vector<std::vector<double>> capacity;

    PlainGraph(int w, int h)
        : width(w)
        , height(h)
        , capacity(size_t(2 + w * h), std::vector<double>(size_t(2 + w * h), 0.0)) {}

    int pixel(int x, int y) const { return 2 + y * width + x; }

    // The maximum flow by shortest augmenting paths (Edmonds and Karp): slow and plainly right.
    double maximumFlow() const {
        auto residual = capacity;
        const size_t nodes = residual.size();
        double flow = 0.0;
        while (true) {
            std::vector<int> from(nodes, -1);
            from[0] = 0;
            std::queue<int> queue;
            queue.push(0);
            while (!queue.empty() && from[1] < 0) {
                const int node = queue.front();
                queue.pop();
                for (size_t next = 0; next < nodes; ++next) {
                    if (from[next] < 0 && residual[size_t(node)][next] > 1e-12) {
                        from[next] = node;
                        queue.push(int(next));
                    }
                }
            }
            if (from[1] < 0) {
                return flow;
            }
            double bottleneck = std::numeric_limits<double>::infinity();
            for (int node = 1; node != 0; node = from[size_t(node)]) {
                bottleneck =
                    std::min(bottleneck, residual[size_t(from[size_t(node)])][size_t(node)]);
            }
            for (int node = 1; node != 0; node = from[size_t(node)]) {
                residual[size_t(from[size_t(node)])][size_t(node)] -= bottleneck;
                residual[size_t(node)][size_t(from[size_t(node)])] += bottleneck;
            }
            flow += bottleneck;
        }
    }

    // What cutting between the pixels on the source's side and the others costs.
    double cutCost(const std::vector<bool>& sourceSide) const {
        auto side = [&](size_t node) { return node == 0 || (node >= 2 && sourceSide[node - 2]); };
        double cost = 0.0;
        for (size_t from = 0; from < capacity.size(); ++from) {
            for (size_t to = 0; to < capacity.size(); ++to) {
                if (side(from) && !side(to)) {
                    cost += capacity[from][to];
                }
            }
        }
        return cost;
    }
};

} // namespace

TEST(GridMinCut, CutsAsCheaplyAsAPlainMaximumFlowOnRandomGrids) {
    // Grids of one pixel, one row, one column and a few small squares; capacities drawn with many
    // zeros and many ties, the cases where the trees have to be mended most.
    struct Shape {
        int width;
        int height;
    };
    const std::vector<Shape> shapes{{1, 1}, {7, 1}, {1, 6}, {2, 2}, {5, 4}, {6, 6}, {9, 7}};
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> level(0, 4);
    std::bernoulli_distribution towardsSource(0.5);
    for (const Shape shape : shapes) {
        for (int trial = 0; trial < 40; ++trial) {
            GridMinCut::Edges edges(shape.width, shape.height);
            PlainGraph plain(shape.width, shape.height);
            for (int y = 0; y < shape.height; ++y) {
                for (int x = 0; x < shape.width; ++x) {
                    for (const auto direction : {GridMinCut::right, GridMinCut::downLeft,
                                                 GridMinCut::down, GridMinCut::downRight}) {
                        const int nx = x + GridMinCut::dx[direction];
                        const int ny = y + GridMinCut::dy[direction];
                        if (nx < 0 || nx >= shape.width || ny >= shape.height) {
                            continue;
                        }
                        const double weight = level(random) * 0.75;
                        edges.join(x, y, direction, weight);
                        plain.capacity[size_t(plain.pixel(x, y))][size_t(plain.pixel(nx, ny))] =
                            weight;
                        plain.capacity[size_t(plain.pixel(nx, ny))][size_t(plain.pixel(x, y))] =
                            weight;
                    }
                }
            }
            GridMinCut cut(edges);
            for (int y = 0; y < shape.height; ++y) {
                for (int x = 0; x < shape.width; ++x) {
                    const double fromSource = towardsSource(random) ? level(random) * 1.5 : 0.0;
                    const double toSink = level(random) * 1.25;
                    cut.setTerminals(x, y, fromSource, toSink);
                    plain.capacity[0][size_t(plain.pixel(x, y))] = fromSource;
                    plain.capacity[size_t(plain.pixel(x, y))][1] = toSink;
                }
            }
            cut.solve();
            std::vector<bool> sourceSide;
            for (int y = 0; y < shape.height; ++y) {
                for (int x = 0; x < shape.width; ++x) {
                    sourceSide.push_back(cut.inSourceSegment(x, y));
                }
            }
            EXPECT_NEAR(plain.cutCost(sourceSide), plain.maximumFlow(), 1e-9)
                << shape.width << "x" << shape.height << ", trial " << trial;
        }
    }
}

TEST(GridMinCut, PutsEachPixelOnTheSideItIsSurelyOn) {
    // A row whose left half is tied to the source and right half to the sink, joined weakly:
    // the cut runs between the halves, whatever the order the search takes.
    GridMinCut::Edges edges(8, 1);
    for (int x = 0; x + 1 < 8; ++x) {
        edges.join(x, 0, GridMinCut::right, 1.0);
    }
    GridMinCut cut(edges);
    for (int x = 0; x < 8; ++x) {
        cut.setTerminals(x, 0, x < 4 ? 10.0 : 0.0, x < 4 ? 0.0 : 10.0);
    }
    cut.solve();
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(cut.inSourceSegment(x, 0), x < 4) << x;
    }
}
