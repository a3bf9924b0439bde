/*
 * Works out the order in which to load items when some items reference others. Each valid
 * dependency becomes an edge from the referenced item to the referencing one. Tarjan's algorithm
 * then merges each cycle into one component. The components are sorted topologically, and among
 * the ones that are ready, the one with the smallest first item goes first. Items with no
 * dependency keep their own place, while the dependent items fill the remaining places in that
 * sorted order. Cycles with more than one item are also reported.
 */
#include "session/ULoadOrder.h"

#include <algorithm>
#include <vector>

#include <queue>

namespace tessaline {

namespace {

// Tarjan's strongly connected components: the items of a cycle end up in one component, every other
// item in a component of its own.
class TComponents {
public:
    explicit TComponents(const std::vector<std::vector<int>> &next)
        : m_next(next), m_index(next.size(), -1), m_low(next.size(), 0), m_onStack(next.size(), false),
          m_component(next.size(), -1) {
        for (int item = 0; item < int(next.size()); ++item) {
            if (m_index[item] < 0)
                Visit(item);
        }
    }

    int Of(int item) const { return m_component[item]; }
    int Count() const { return m_count; }

private:
    void Visit(int item) {
        // index records the order of the visit. low is the smallest index reachable through the
        // subtree and through back edges to items still on the stack.
        m_index[item] = m_low[item] = m_counter++;
        m_stack.push_back(item);
        m_onStack[item] = true;
        for (const int other : m_next[item]) {
            if (m_index[other] < 0) {
                Visit(other);
                m_low[item] = std::min(m_low[item], m_low[other]);
            } else if (m_onStack[other]) {
                // The other item is on the stack, so it belongs to a component that is still open;
                // this is a back edge into the current path.
                m_low[item] = std::min(m_low[item], m_index[other]);
            }
        }
        // Only the root of a component, whose low equals its own index, pops the component's
        // members.
        if (m_low[item] != m_index[item])
            return;
        int member = -1;
        // Pops the stack down to the root, giving every popped item the next component number.
        do {
            member = m_stack.back();
            m_stack.pop_back();
            m_onStack[member] = false;
            m_component[member] = m_count;
        } while (member != item);
        ++m_count;
    }

    const std::vector<std::vector<int>> &m_next;
    std::vector<int> m_index, m_low;
    std::vector<bool> m_onStack;
    std::vector<int> m_component;
    std::vector<int> m_stack;
    int m_counter = 0;
    int m_count = 0;
};

} // namespace

TLoadOrder LoadOrder(int count, const QList<TLoadDependency> &dependencies) {
    // A negative count gives an empty graph, so the result is empty.
    std::vector<std::vector<int>> next(std::size_t(std::max(count, 0)));
    std::vector<bool> bound(next.size(), false);
    for (const TLoadDependency &dependency : dependencies) {
        const int from = dependency.Referenced;
        const int to = dependency.Referencing;
        // Self-references and indexes outside 0..count-1 are dropped. A duplicate dependency adds
        // its edge twice, but after and waitingFor below count it twice as well, so the counts
        // still balance.
        if (from == to || from < 0 || to < 0 || from >= count || to >= count)
            continue;
        next[from].push_back(to);
        // An item is bound if any kept dependency touches it, from either end.
        bound[from] = bound[to] = true;
    }

    const TComponents components(next);
    // Each component's items in the user's order; the first of them is where the component would go.
    std::vector<std::vector<int>> members(std::size_t(components.Count()));
    // Items are visited in ascending order, so each component's front() is its smallest item.
    for (int item = 0; item < count; ++item)
        members[components.Of(item)].push_back(item);
    std::vector<std::vector<int>> after(members.size());
    std::vector<int> waitingFor(members.size(), 0);
    for (int item = 0; item < count; ++item) {
        for (const int other : next[item]) {
            const int from = components.Of(item);
            const int to = components.Of(other);
            // Edges inside a cycle are skipped, which leaves an acyclic graph of components.
            if (from == to)
                continue;
            after[from].push_back(to);
            ++waitingFor[to];
        }
    }

    // std::priority_queue returns its greatest element first, so ordering by "later" pops the
    // ready component with the smallest first item. For example, between ready components starting
    // at 4 and at 1, the one at 1 comes out first.
    const auto later = [&members](int a, int b) { return members[a].front() > members[b].front(); };
    std::priority_queue<int, std::vector<int>, decltype(later)> ready(later);
    for (int component = 0; component < int(members.size()); ++component) {
        if (waitingFor[component] == 0)
            ready.push(component);
    }
    TLoadOrder result;
    QList<int> boundOrder;
    while (!ready.empty()) {
        const int component = ready.top();
        ready.pop();
        const std::vector<int> &items = members[component];
        // A component with more than one item always has internal edges, so checking its front
        // item tells whether the whole component is bound. Unbound items are single and keep their
        // own place below.
        if (bound[items.front()]) {
            boundOrder.append(QList<int>(items.cbegin(), items.cend()));
            if (items.size() > 1)
                result.Cycles.append(QList<int>(items.cbegin(), items.cend()));
        }
        // Every component ends up in the queue, because merging the cycles left no cycle that
        // could block the count from reaching zero.
        for (const int other : after[component]) {
            if (--waitingFor[other] == 0)
                ready.push(other);
        }
    }

    // Items without dependencies stay where they are; the others take the remaining places in order.
    result.Order.reserve(count);
    qsizetype nextBound = 0;
    for (int item = 0; item < count; ++item)
        result.Order.append(bound[item] ? boundOrder.at(nextBound++) : item);
    return result;
}

} // namespace tessaline
