/*
 * Keeps boxes in a binary tree stored in one vector, with nodes linked by index. Every inner node
 * has two children and a box around both, so a query can skip a whole branch whose box fails its
 * test. Inserting and removing a leaf change the links locally, then Refit climbs to the root,
 * restoring boxes and heights and letting Balance rotate where needed. A leaf's index is the id
 * callers hold, and it stays the same through Move until Remove.
 */
#include "platform/physics/aabb_tree.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Shared faces count as contained, and in Overlaps boxes that only touch count as overlapping.
bool Aabb::Contains(const Aabb& o) const {
    return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x && o.max.y <= max.y &&
           o.max.z <= max.z;
}

bool Aabb::Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
}

Aabb Aabb::Grown(float margin) const { return {min - Vector3(margin), max + Vector3(margin)}; }

float Aabb::Perimeter() const {
    // A box of 1 by 2 by 3 gives 2 + 6 + 3 = 11.
    const Vector3 d = max - min;
    return d.x * d.y + d.y * d.z + d.z * d.x;  // half the surface: the cost of a node
}

Aabb Aabb::Union(const Aabb& a, const Aabb& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

// Narrows the stretch of the ray that lies between each pair of faces; an empty stretch is a miss.
// From x = 0 along +x, a box from x = 2 to 4 gives 2, or -1 when maxDistance is 1. A ray that
// starts inside gives 0, as `enter` never drops below it.
float RayEntersBox(const Vector3& origin, const Vector3& inverse, const Aabb& box, float maxDistance) {
    float enter = 0;
    float exit = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        // Here the products below could be 0 times infinity, a NaN, so the origin alone decides.
        if (std::isinf(inverse[axis])) {  // parallel to this pair of faces
            if (origin[axis] < box.min[axis] || origin[axis] > box.max[axis]) return -1;
            continue;
        }
        float t1 = (box.min[axis] - origin[axis]) * inverse[axis];
        float t2 = (box.max[axis] - origin[axis]) * inverse[axis];
        // A ray running in the negative direction meets the max face first.
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
        if (enter > exit) return -1;
    }
    return enter;
}

int AabbTree::Allocate() {
    // Growing the vector can move all nodes, so no Node reference may be held across Allocate.
    if (free_ < 0) {
        nodes_.emplace_back();
        return static_cast<int>(nodes_.size()) - 1;
    }
    const int node = free_;
    free_ = nodes_[node].parent;
    // The reset also clears the free-list link and makes the node a leaf of height 0.
    nodes_[node] = Node{};
    return node;
}

void AabbTree::Free(int node) {
    // Free nodes form a list from free_ through their parent fields, ended by -1.
    nodes_[node].parent = free_;
    nodes_[node].height = -1;
    free_ = node;
}

int AabbTree::Insert(const Aabb& box, float margin, void* user) {
    const int leaf = Allocate();
    nodes_[leaf].box = box.Grown(margin);
    nodes_[leaf].user = user;
    InsertLeaf(leaf);
    return leaf;
}

void AabbTree::Remove(int leaf) {
    RemoveLeaf(leaf);
    Free(leaf);
}

bool AabbTree::Move(int leaf, const Aabb& box, float margin) {
    // With a margin of 0.25, a shape that shifts by 0.2 is still held and costs nothing more; a
    // shift of 0.3 takes the leaf out and puts it back with a fresh margin.
    if (nodes_[leaf].box.Contains(box)) return false;
    RemoveLeaf(leaf);
    nodes_[leaf].box = box.Grown(margin);
    InsertLeaf(leaf);
    return true;
}

// The sibling is found by descending where the growth of the boxes costs least.
void AabbTree::InsertLeaf(int leaf) {
    if (root_ < 0) {
        root_ = leaf;
        // A leaf put back by Move still carries its old parent, so this must be cleared.
        nodes_[leaf].parent = -1;
        return;
    }
    // A copy, not a reference, because Allocate below may move the nodes.
    const Aabb box = nodes_[leaf].box;
    int at = root_;
    while (!nodes_[at].leaf()) {
        const Node& n = nodes_[at];
        const float area = n.box.Perimeter();
        const float combined = Aabb::Union(n.box, box).Perimeter();
        const float here = 2 * combined;
        // Every level passed on the way down must grow by this much. If a node's cost is 10 and 12
        // with the new box, stopping here costs 24 and going further inherits 4.
        const float inherited = 2 * (combined - area);
        const auto descend = [&](int child) {
            const Node& c = nodes_[child];
            const float grown = Aabb::Union(c.box, box).Perimeter();
            // Pairing with a leaf creates a new node and pays its full size; an inner child pays
            // only for its growth. With 4 inherited, a leaf grown to 8 costs 12, an inner child
            // grown from 6 to 8 costs 6.
            return (c.leaf() ? grown : grown - c.box.Perimeter()) + inherited;
        };
        const float cost1 = descend(n.child1);
        const float cost2 = descend(n.child2);
        if (here < cost1 && here < cost2) break;
        at = cost1 < cost2 ? n.child1 : n.child2;
    }
    const int sibling = at;
    const int oldParent = nodes_[sibling].parent;
    // The new parent takes the sibling's place and holds both, so each insert into a non-empty
    // tree adds one inner node.
    const int parent = Allocate();
    nodes_[parent].parent = oldParent;
    nodes_[parent].box = Aabb::Union(box, nodes_[sibling].box);
    nodes_[parent].height = nodes_[sibling].height + 1;
    nodes_[parent].child1 = sibling;
    nodes_[parent].child2 = leaf;
    nodes_[sibling].parent = parent;
    nodes_[leaf].parent = parent;
    if (oldParent < 0) root_ = parent;
    else Replace(sibling, parent, oldParent);
    Refit(nodes_[leaf].parent);
}

// Unlinks the leaf without freeing it, so Move can reuse the same id. Its parent would be left
// with one child, so the parent is freed and the sibling moves up.
void AabbTree::RemoveLeaf(int leaf) {
    if (leaf == root_) {
        root_ = -1;
        return;
    }
    const int parent = nodes_[leaf].parent;
    const int grand = nodes_[parent].parent;
    const int sibling = nodes_[parent].child1 == leaf ? nodes_[parent].child2 : nodes_[parent].child1;
    Free(parent);
    nodes_[sibling].parent = grand;
    if (grand < 0) {
        root_ = sibling;
        return;
    }
    Replace(parent, sibling, grand);
    Refit(grand);
}

void AabbTree::Replace(int oldChild, int newChild, int parent) {
    Node& p = nodes_[parent];
    if (p.child1 == oldChild) p.child1 = newChild;
    else p.child2 = newChild;
}

void AabbTree::Refit(int node) {
    for (int at = node; at >= 0; at = nodes_[at].parent) {
        // Working upwards means both children are settled before their parent is recomputed. After
        // a rotation the climb goes on from the node that rose, so no ancestor is skipped.
        at = Balance(at);
        Node& n = nodes_[at];
        n.height = 1 + std::max(nodes_[n.child1].height, nodes_[n.child2].height);
        n.box = Aabb::Union(nodes_[n.child1].box, nodes_[n.child2].box);
    }
}

// Rotates the higher child up when the two subtrees differ in height by more than one.
int AabbTree::Balance(int a) {
    Node& A = nodes_[a];
    if (A.leaf() || A.height < 2) return a;
    const int b = A.child1;
    const int c = A.child2;
    // Example: b has height 0 and c height 2, so c rises. If c's children have heights 1 and 0, c
    // keeps the first and a takes the second; a ends at height 1 and c at 2, where a stood at 3.
    const int balance = nodes_[c].height - nodes_[b].height;
    if (balance >= -1 && balance <= 1) return a;
    // `up` takes a's place; a keeps `stay` and the lower grandchild.
    const int up = balance > 1 ? c : b;
    const int stay = balance > 1 ? b : c;
    Node& U = nodes_[up];
    const int f = U.child1;
    const int g = U.child2;
    U.child1 = a;
    U.parent = A.parent;
    A.parent = up;
    if (U.parent < 0) root_ = up;
    else Replace(a, up, U.parent);
    const bool fHigher = nodes_[f].height > nodes_[g].height;
    const int keep = fHigher ? f : g;  // stays under `up`
    const int give = fHigher ? g : f;  // goes to a
    U.child2 = keep;
    // The grandchild fills the slot that `up` left in a.
    if (balance > 1) A.child2 = give;
    else A.child1 = give;
    nodes_[give].parent = a;
    // a is now below `up`, so its box and height must be ready before those of `up` are derived
    // from them.
    A.box = Aabb::Union(nodes_[stay].box, nodes_[give].box);
    A.height = 1 + std::max(nodes_[stay].height, nodes_[give].height);
    U.box = Aabb::Union(A.box, nodes_[keep].box);
    U.height = 1 + std::max(A.height, nodes_[keep].height);
    return up;
}

}  // namespace engine
