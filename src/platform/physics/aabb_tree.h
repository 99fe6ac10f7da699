#pragma once
// A dynamic bounding-volume tree of axis-aligned boxes: the physics broad
// phase. Leaves hold a box a little larger than the shape ("fat"), so a shape
// that moves a little needs no update; the tree stays balanced by rotations.

#include <vector>

#include "platform/math/types.h"

namespace engine {

struct Aabb {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};

    bool Contains(const Aabb& other) const;
    bool Overlaps(const Aabb& other) const;
    Aabb Grown(float margin) const;
    float Perimeter() const;
    static Aabb Union(const Aabb& a, const Aabb& b);
};

// The entry distance of a ray (unit direction) into a box within maxDistance, or a negative value.
float RayEntersBox(const Vector3& origin, const Vector3& inverseDirection, const Aabb& box, float maxDistance);

class AabbTree {
public:
    // A leaf for `box` (stored grown by `margin`) carrying `user`; returns its id.
    int Insert(const Aabb& box, float margin, void* user);
    void Remove(int leaf);
    // Updates a leaf whose shape now has `box`; false when its fat box still held it.
    bool Move(int leaf, const Aabb& box, float margin);
    void* user(int leaf) const { return nodes_[leaf].user; }
    bool empty() const { return root_ < 0; }

    // Calls visit(user) for each leaf whose box overlaps `box`.
    template <class Visit>
    void Overlapping(const Aabb& box, Visit&& visit) const {
        Walk([&](const Aabb& b) { return b.Overlaps(box); }, visit);
    }
    // Calls visit(user) for each leaf whose box the ray enters within maxDistance.
    template <class Visit>
    void AlongRay(const Vector3& origin, const Vector3& direction, float maxDistance, Visit&& visit) const {
        const Vector3 inverse(1 / direction.x, 1 / direction.y, 1 / direction.z);
        Walk([&](const Aabb& b) { return RayEntersBox(origin, inverse, b, maxDistance) >= 0; }, visit);
    }

private:
    struct Node {
        Aabb box;
        void* user = nullptr;
        int parent = -1;
        int child1 = -1;
        int child2 = -1;
        int height = 0;  // leaves 0, free nodes -1
        bool leaf() const { return child1 < 0; }
    };

    template <class Test, class Visit>
    void Walk(Test&& test, Visit&& visit) const {
        if (root_ < 0) return;
        // Depth first, the stack never deeper than the tree is high (balanced: about 1.44 log2 n).
        int stack[kMaxStack];
        int top = 0;
        stack[top++] = root_;
        while (top > 0) {
            const Node& n = nodes_[stack[--top]];
            if (!test(n.box)) continue;
            if (n.leaf()) {
                visit(n.user);
            } else {
                stack[top++] = n.child1;
                stack[top++] = n.child2;
            }
        }
    }

    int Allocate();
    void Free(int node);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    void Refit(int node);  // boxes and heights from `node` up, balancing on the way
    int Balance(int node);
    void Replace(int oldChild, int newChild, int parent);

    static constexpr int kMaxStack = 256;

    std::vector<Node> nodes_;
    int root_ = -1;
    int free_ = -1;
};

}  // namespace engine
