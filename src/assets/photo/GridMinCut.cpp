/*
 * Solves the cut in place on flat arrays indexed by node. A caller fills the edges, builds a cut
 * from them, sets the terminals and then calls solve, which uses the capacities up. solve repeats
 * three steps: grow extends the trees until they touch, augment pushes flow along the path found
 * and detaches nodes behind saturated edges, and adopt gives those nodes a new parent or frees
 * them. All three rely on parent, inSink, stamp and distance agreeing with each other, so a change
 * to one step has to respect what the others read.
 */
#include "assets/photo/GridMinCut.h"

#include <algorithm>
#include <cassert>
#include <limits>

GridMinCut::Edges::Edges(int width, int height)
    : columns(width + 2)
    , rows(height + 2)
    , capacity(size_t(columns) * size_t(rows) * 8, 0.0) {}

// The frame shifts every pixel by one column and one row. On a grid 4 wide, columns is 6, so
// joining (0, 0) to its right neighbour goes from node 7 to node 8 and writes slots 60 and 67.
// Joining the same pair again replaces the weight, it does not add to it.
void GridMinCut::Edges::join(int x, int y, Direction direction, double weight) {
    const int from = (y + 1) * columns + x + 1;
    const int to = from + dy[direction] * columns + dx[direction];
    capacity[size_t(from) * 8 + direction] = float(weight);
    capacity[size_t(to) * 8 + (7 - direction)] = float(weight);
}

// The capacities are copied because solving consumes them; the shared edges stay as they were for
// the next cut.
GridMinCut::GridMinCut(const Edges& edges)
    : columns(edges.columns)
    , capacity(edges.capacity) {
    for (int direction = 0; direction < 8; ++direction) {
        offset[size_t(direction)] = dy[size_t(direction)] * columns + dx[size_t(direction)];
    }
    const size_t nodes = size_t(edges.columns) * size_t(edges.rows);
    terminalCapacity.assign(nodes, 0.0);
    parent.assign(nodes, free);
    inSink.assign(nodes, 0);
    stamp.assign(nodes, 0);
    distance.assign(nodes, 0);
    queued.assign(nodes, 0);
    active.assign(nodes, 0);
}

// Only the difference decides the cut: with 5 from the source and 3 to the sink, 3 units can run
// straight through the pixel, and +2 is kept. Equal capacities leave 0, and solve then starts the
// pixel outside both trees.
void GridMinCut::setTerminals(int x, int y, double fromSource, double toSink) {
    terminalCapacity[size_t(node(x, y))] = float(fromSource - toSink);
}

// The queued flag lets a node into the ring only once, so a ring with one slot per node cannot
// overflow.
void GridMinCut::activate(int node) {
    if (queued[size_t(node)] != 0) {
        return;
    }
    queued[size_t(node)] = 1;
    active[(activeHead + activeCount) % active.size()] = node;
    ++activeCount;
}

int GridMinCut::nextActive() {
    while (activeCount > 0) {
        const int node = active[activeHead];
        activeHead = (activeHead + 1) % active.size();
        --activeCount;
        queued[size_t(node)] = 0;
        // A node can lose its tree while it waits; a free node has nothing to grow from and is
        // dropped.
        if (parent[size_t(node)] != free) {
            return node;
        }
    }
    return -1;
}

int GridMinCut::grow(int node, int& direction) {
    const bool sink = inSink[size_t(node)] != 0;
    for (int d = 0; d < 8; ++d) {
        const int next = neighbour(node, d);
        // The source's tree grows along edges that can still carry flow away from it, the
        // sink's along edges that can still carry flow towards it.
        if ((sink ? residual(next, opposite(d)) : residual(node, d)) <= 0.0) {
            continue;
        }
        if (parent[size_t(next)] == free) {
            inSink[size_t(next)] = sink;
            parent[size_t(next)] = std::int8_t(opposite(d));
            stamp[size_t(next)] = stamp[size_t(node)];
            distance[size_t(next)] = distance[size_t(node)] + 1;
            activate(next);
        } else if ((inSink[size_t(next)] != 0) != sink) {
            // The edge is reported in the direction of the flow, from the source's tree to the
            // sink's, so its ends are swapped when the sink's tree makes the contact.
            direction = sink ? opposite(d) : d;
            return sink ? next : node;
        } else if (stamp[size_t(next)] <= stamp[size_t(node)] &&
                   distance[size_t(next)] > distance[size_t(node)]) {
            // A shorter way to the terminal: shallow trees keep the later searches short.
            parent[size_t(next)] = std::int8_t(opposite(d));
            stamp[size_t(next)] = stamp[size_t(node)];
            distance[size_t(next)] = distance[size_t(node)] + 1;
        }
    }
    return -1;
}

// The orphan mark makes adopt's walks fail at this node, so no other orphan can attach itself
// below it.
void GridMinCut::makeOrphan(int node, bool first) {
    parent[size_t(node)] = orphan;
    if (first) {
        orphans.push_front(node);
    } else {
        orphans.push_back(node);
    }
}

// Takes the smallest residual along the whole path, both terminal links included, then subtracts
// it in the direction of the flow and adds it in the reverse direction, so that later paths can
// undo it.
void GridMinCut::augment(int sourceEnd, int direction) {
    const int sinkEnd = neighbour(sourceEnd, direction);
    float bottleneck = residual(sourceEnd, direction);
    int node = sourceEnd;
    for (; parent[size_t(node)] != terminal; node = neighbour(node, parent[size_t(node)])) {
        const int up = neighbour(node, parent[size_t(node)]);
        bottleneck = std::min(bottleneck, residual(up, opposite(parent[size_t(node)])));
    }
    bottleneck = std::min(bottleneck, terminalCapacity[size_t(node)]);
    for (node = sinkEnd; parent[size_t(node)] != terminal;
         node = neighbour(node, parent[size_t(node)])) {
        bottleneck = std::min(bottleneck, residual(node, parent[size_t(node)]));
    }
    bottleneck = std::min(bottleneck, -terminalCapacity[size_t(node)]);

    residual(sourceEnd, direction) -= bottleneck;
    residual(sinkEnd, opposite(direction)) += bottleneck;
    for (node = sourceEnd; parent[size_t(node)] != terminal;) {
        // The parent is read before makeOrphan can overwrite it; the walk would otherwise lose its
        // way to the terminal.
        const int towards = parent[size_t(node)];
        const int up = neighbour(node, towards);
        residual(node, towards) += bottleneck;
        residual(up, opposite(towards)) -= bottleneck;
        // Comparing with exactly zero works because the bottleneck is a copy of the smallest
        // residual, and subtracting a float from itself gives 0. Pushing to the front as the walk
        // nears the terminal means the nodes closest to it are adopted first, before those that
        // hang from them.
        if (residual(up, opposite(towards)) == 0.0) {
            makeOrphan(node, true);
        }
        node = up;
    }
    terminalCapacity[size_t(node)] -= bottleneck;
    if (terminalCapacity[size_t(node)] == 0.0) {
        makeOrphan(node, true);
    }
    for (node = sinkEnd; parent[size_t(node)] != terminal;) {
        const int towards = parent[size_t(node)];
        const int down = neighbour(node, towards);
        residual(down, opposite(towards)) += bottleneck;
        residual(node, towards) -= bottleneck;
        if (residual(node, towards) == 0.0) {
            makeOrphan(node, true);
        }
        node = down;
    }
    terminalCapacity[size_t(node)] += bottleneck;
    if (terminalCapacity[size_t(node)] == 0.0) {
        makeOrphan(node, true);
    }
}

// Looks for a neighbour in the same tree with capacity left on the connecting edge and an unbroken
// chain to the terminal, and takes the one with the shortest chain.
void GridMinCut::adopt(int orphanNode) {
    constexpr int unreachable = std::numeric_limits<int>::max();
    const bool sink = inSink[size_t(orphanNode)] != 0;
    int best = -1;
    int bestDistance = unreachable;
    for (int d = 0; d < 8; ++d) {
        const int candidate = neighbour(orphanNode, d);
        if ((inSink[size_t(candidate)] != 0) != sink || parent[size_t(candidate)] == free ||
            (sink ? residual(orphanNode, d) : residual(candidate, opposite(d))) <= 0.0) {
            continue;
        }
        // Does the candidate still hang from the terminal? Distances found at this time are
        // kept along the way, so later orphans stop early.
        int steps = 0;
        // For a candidate whose parent is a root, the walk counts 2 steps and stamps the root with
        // distance 1; the loop further down stamps the candidate with 2, and the orphan would get
        // 3. A chain through the orphan itself ends at its orphan mark, so its own descendants are
        // refused and no cycle can form.
        for (int walk = candidate;; walk = neighbour(walk, parent[size_t(walk)])) {
            if (stamp[size_t(walk)] == time) {
                steps += distance[size_t(walk)];
                break;
            }
            ++steps;
            if (parent[size_t(walk)] == terminal) {
                stamp[size_t(walk)] = time;
                distance[size_t(walk)] = 1;
                break;
            }
            if (parent[size_t(walk)] == orphan) {
                steps = unreachable;
                break;
            }
        }
        if (steps == unreachable) {
            continue;
        }
        if (steps < bestDistance) {
            best = d;
            bestDistance = steps;
        }
        for (int walk = candidate, left = steps; stamp[size_t(walk)] != time;
             walk = neighbour(walk, parent[size_t(walk)])) {
            stamp[size_t(walk)] = time;
            distance[size_t(walk)] = left--;
        }
    }
    if (best >= 0) {
        parent[size_t(orphanNode)] = std::int8_t(best);
        stamp[size_t(orphanNode)] = time;
        distance[size_t(orphanNode)] = bestDistance + 1;
        return;
    }
    // No way back to the terminal: the node leaves its tree, its children become orphans and
    // the neighbours that could reach it again may grow once more.
    parent[size_t(orphanNode)] = free;
    for (int d = 0; d < 8; ++d) {
        const int next = neighbour(orphanNode, d);
        const std::int8_t nextParent = parent[size_t(next)];
        if ((inSink[size_t(next)] != 0) != sink || nextParent == free) {
            continue;
        }
        if ((sink ? residual(orphanNode, d) : residual(next, opposite(d))) > 0.0) {
            activate(next);
        }
        // The terminal and orphan marks are not directions and must be ruled out before
        // neighbour() uses the value as an index. A node already marked orphan is also in the
        // queue already.
        if (nextParent != terminal && nextParent != orphan &&
            neighbour(next, nextParent) == orphanNode) {
            makeOrphan(next, false);
        }
    }
}

void GridMinCut::solve() {
    const int rows = int(parent.size()) / columns;
    for (int y = 1; y + 1 < rows; ++y) {
        for (int x = 1; x + 1 < columns; ++x) {
            const int node = y * columns + x;
            // Pixels with a terminal capacity left become the roots of the trees; the others start
            // free and are reached by growing.
            if (terminalCapacity[size_t(node)] != 0.0) {
                parent[size_t(node)] = terminal;
                inSink[size_t(node)] = terminalCapacity[size_t(node)] < 0.0;
                stamp[size_t(node)] = 0;
                distance[size_t(node)] = 1;
                activate(node);
            }
        }
    }
    int current = -1;
    while (true) {
        int node = current;
        if (node >= 0) {
            // The flag was only lent to the current node, which is not in the ring; clearing it
            // lets the node be queued normally again.
            queued[size_t(node)] = 0;
            if (parent[size_t(node)] == free) {
                node = -1;
            }
        }
        if (node < 0) {
            node = nextActive();
            if (node < 0) {
                break;
            }
        }
        int direction = 0;
        const int sourceEnd = grow(node, direction);
        // Moving the time on makes the distances stamped by earlier mending stale. It also happens
        // before the first adoption, so the initial stamps of 0 are never mistaken for fresh ones.
        ++time;
        if (sourceEnd < 0) {
            current = -1;
            continue;
        }
        // The node may have more to give: it is searched again first, and marked as queued so
        // the mending below does not queue it a second time.
        queued[size_t(node)] = 1;
        current = node;
        augment(sourceEnd, direction);
        while (!orphans.empty()) {
            const int orphanNode = orphans.front();
            orphans.pop_front();
            adopt(orphanNode);
        }
    }
}
