#pragma once
// Indexed 4-ary min-heap of node ids keyed by a 64-bit priority. Storage is sized once for the
// graph, so searches never allocate. Keys only ever decrease while a node is inside.
#include <cstdint>
#include <vector>

namespace rodovia {

class OpenHeap {
  public:
    void reserve(size_t nodes) {
        heap_.assign(nodes, {});
        slot_.assign(nodes, 0);
        size_ = 0;
    }
    void clear() { size_ = 0; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] int top() const { return heap_[0].node; }
    [[nodiscard]] uint64_t keyOf(int node) const { return heap_[slot_[node]].key; }

    void push(int node, uint64_t key) { siftUp(size_++, {key, node}); }
    void decrease(int node, uint64_t key) { siftUp(slot_[node], {key, node}); }
    void pop() {
        Item last = heap_[--size_];
        if (size_ > 0) siftDown(0, last);
    }

  private:
    struct Item {
        uint64_t key;
        int node;
    };

    void place(uint32_t at, Item item) {
        heap_[at] = item;
        slot_[item.node] = at;
    }
    void siftUp(uint32_t at, Item item) {
        while (at > 0) {
            uint32_t parent = (at - 1) / 4;
            if (heap_[parent].key <= item.key) break;
            place(at, heap_[parent]);
            at = parent;
        }
        place(at, item);
    }
    void siftDown(uint32_t at, Item item) {
        for (;;) {
            uint32_t first = 4 * at + 1;
            if (first >= size_) break;
            uint32_t last = first + 4 < size_ ? first + 4 : size_;
            uint32_t best = first;
            for (uint32_t c = first + 1; c < last; ++c) {
                if (heap_[c].key < heap_[best].key) best = c;
            }
            if (heap_[best].key >= item.key) break;
            place(at, heap_[best]);
            at = best;
        }
        place(at, item);
    }

    std::vector<Item> heap_;
    std::vector<uint32_t> slot_;  // heap position of each node while it is inside
    uint32_t size_ = 0;
};

}  // namespace rodovia
