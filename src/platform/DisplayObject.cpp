// The display tree: transforms, bounds, hit tests, ordering and removal.
#include "platform/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat {

namespace {

int& liveCounter() {
    static int count = 0;
    return count;
}

RemovalHook& removalHook() {
    static RemovalHook hook = nullptr;
    return hook;
}

// Grows an accumulating bounds by one point.
struct BoundsAccumulator {
    Bounds b;
    bool any = false;
    void add(double x, double y) {
        if (!any) {
            b = {x, y, x, y};
            any = true;
            return;
        }
        b.xMin = std::min(b.xMin, x);
        b.yMin = std::min(b.yMin, y);
        b.xMax = std::max(b.xMax, x);
        b.yMax = std::max(b.yMax, y);
    }
    void addRect(const Affine& m, const Bounds& r) {
        double px, py;
        m.apply(r.xMin, r.yMin, px, py);
        add(px, py);
        m.apply(r.xMax, r.yMin, px, py);
        add(px, py);
        m.apply(r.xMax, r.yMax, px, py);
        add(px, py);
        m.apply(r.xMin, r.yMax, px, py);
        add(px, py);
    }
};

bool isPlainGroup(const DisplayObject& o) { return o.kind() == Kind::Group; }

// Bounds of a subtree under the transform m (the subtree's local -> target).
// A plain group is the union of its children (its origin when empty);
// everything else, containers included, is its own rectangle.
void accumulateSubtree(const DisplayObject& o, const Affine& m, BoundsAccumulator& acc) {
    if (!isPlainGroup(o)) {
        acc.addRect(m, o.localBounds());
        return;
    }
    const auto& kids = static_cast<const Group&>(o).children();
    if (kids.empty()) {
        double px, py;
        m.apply(0, 0, px, py);
        acc.add(px, py);
        return;
    }
    for (const auto& c : kids) accumulateSubtree(*c, m * c->localTransform(), acc);
}

// Bounds of a group's children in the group's local coordinates.
Bounds childrenBounds(const Group& g) {
    BoundsAccumulator acc;
    for (const auto& c : g.children()) accumulateSubtree(*c, c->localTransform(), acc);
    return acc.any ? acc.b : Bounds{};
}

bool anchoredRectContains(const DisplayObject& o, double cx, double cy) {
    Affine inv;
    Affine m = o.contentTransform();
    if (m.a * m.d - m.b * m.c == 0) return false;
    inv = m.inverse();
    double lx, ly;
    inv.apply(cx, cy, lx, ly);
    return o.localBounds().contains(lx, ly);
}

// Containers clip what they hold, for touches as for drawing.
bool insideAncestorClips(const DisplayObject& o, double cx, double cy) {
    for (const Group* p = o.parent(); p; p = p->parent()) {
        if (p->kind() == Kind::Container && !anchoredRectContains(*p, cx, cy)) return false;
    }
    return true;
}

void collectSubtree(DisplayObject& o, std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (auto self = o.weak_from_this().lock()) out.push_back(std::move(self));
    if (o.kind() == Kind::Group || o.kind() == Kind::Container) {
        for (const auto& c : static_cast<Group&>(o).children()) collectSubtree(*c, out);
    }
}

}  // namespace

void setRemovalHook(RemovalHook hook) { removalHook() = hook; }

// --- DisplayObject ---

DisplayObject::DisplayObject() { ++liveCounter(); }
DisplayObject::~DisplayObject() { --liveCounter(); }
int DisplayObject::liveCount() { return liveCounter(); }

Bounds DisplayObject::localBounds() const {
    double w = width(), h = height();
    return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

Affine DisplayObject::localTransform() const {
    double rad = rotation * std::numbers::pi / 180.0;
    double c = std::cos(rad), s = std::sin(rad);
    Affine m{c * xScale, s * xScale, -s * yScale, c * yScale, x, y};
    if (isPlainGroup(*this) && static_cast<const Group*>(this)->anchorChildren) {
        // Move the children so the anchor point of their bounds sits at x, y.
        Bounds b = childrenBounds(static_cast<const Group&>(*this));
        Affine shift{1, 0, 0, 1, -(b.xMin + anchorX * b.width()), -(b.yMin + anchorY * b.height())};
        m = m * shift;
    }
    return m;
}

Affine DisplayObject::contentTransform() const {
    Affine m = localTransform();
    for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
    return m;
}

Bounds DisplayObject::contentBounds() const {
    BoundsAccumulator acc;
    accumulateSubtree(*this, contentTransform(), acc);
    return acc.b;
}

void DisplayObject::localToContent(double lx, double ly, double& cx, double& cy) const {
    contentTransform().apply(lx, ly, cx, cy);
}

void DisplayObject::contentToLocal(double cx, double cy, double& lx, double& ly) const {
    contentTransform().inverse().apply(cx, cy, lx, ly);
}

bool DisplayObject::hitTest(double cx, double cy) const {
    return anchoredRectContains(*this, cx, cy) && insideAncestorClips(*this, cx, cy);
}

Bounds DisplayObject::touchBounds() const {
    Bounds b = contentBounds();
    b.xMin -= touchMargin.left;
    b.yMin -= touchMargin.top;
    b.xMax += touchMargin.right;
    b.yMax += touchMargin.bottom;
    return b;
}

bool DisplayObject::isOnStage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return isPlainGroup(*o) && static_cast<const Group*>(o)->isRoot();
}

void DisplayObject::toFront() {
    if (!parent_) return;
    if (auto self = weak_from_this().lock()) parent_->adopt(std::move(self));
}

void DisplayObject::toBack() {
    if (!parent_) return;
    if (auto self = weak_from_this().lock()) parent_->adopt(std::move(self), 0);
}

void DisplayObject::removeSelf() {
    // The top-level layers belong to the display and stay.
    if (isPlainGroup(*this) && static_cast<const Group*>(this)->isRoot()) return;
    if (kind() != Kind::Group && kind() != Kind::Container) {
        // A leaf is its own subtree: no list to build, so removing the
        // short-lived objects of an effect allocates nothing.
        auto self = shared_from_this();
        if (RemovalHook hook = removalHook()) hook(this);
        if (parent_) parent_->detach(this);
        return;
    }
    // Hold the whole subtree while the hook runs: a hook may cancel
    // transitions whose callbacks touch the tree.
    std::vector<std::shared_ptr<DisplayObject>> subtree;
    collectSubtree(*this, subtree);
    if (RemovalHook hook = removalHook()) {
        for (const auto& o : subtree) hook(o.get());
    }
    if (parent_) parent_->detach(this);
}

// --- Group ---

Group::~Group() {
    // A child kept alive elsewhere must not point at a dead parent.
    for (auto& c : children_) c->parent_ = nullptr;
}

double Group::width() const { return childrenBounds(*this).width(); }
double Group::height() const { return childrenBounds(*this).height(); }
Bounds Group::localBounds() const { return childrenBounds(*this); }

bool Group::hitTest(double cx, double cy) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        const DisplayObject& c = **it;
        if ((c.isVisible || c.isHitTestable) && c.hitTest(cx, cy)) return true;
    }
    return false;
}

void Group::insert(const Ref<DisplayObject>& obj) { adopt(obj.weak().lock()); }

void Group::insert(int index, const Ref<DisplayObject>& obj) { adopt(obj.weak().lock(), std::max(0, index)); }

DisplayObject* Group::child(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

void Group::removeAll() {
    auto kids = children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) (*it)->removeSelf();
}

void Group::adopt(std::shared_ptr<DisplayObject> obj, int index) {
    if (!obj) return;
    // A group cannot hold itself or one of its own ancestors.
    for (const DisplayObject* p = this; p; p = p->parent_) {
        if (p == obj.get()) return;
    }
    if (obj->parent_) obj->parent_->detach(obj.get());
    obj->parent_ = this;
    if (index < 0 || index >= numChildren()) {
        children_.push_back(std::move(obj));
    } else {
        children_.insert(children_.begin() + index, std::move(obj));
    }
}

std::shared_ptr<DisplayObject> Group::detach(DisplayObject* obj) {
    auto it = std::find_if(children_.begin(), children_.end(), [obj](const auto& c) { return c.get() == obj; });
    if (it == children_.end()) return nullptr;
    std::shared_ptr<DisplayObject> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

// --- Container ---

Bounds Container::localBounds() const { return DisplayObject::localBounds(); }

bool Container::hitTest(double cx, double cy) const { return DisplayObject::hitTest(cx, cy); }

// --- Circle ---

bool Circle::hitTest(double cx, double cy) const {
    Affine m = contentTransform();
    if (m.a * m.d - m.b * m.c == 0 || !insideAncestorClips(*this, cx, cy)) return false;
    double lx, ly;
    m.inverse().apply(cx, cy, lx, ly);
    // The centre sits at the middle of the anchored square.
    double ox = (0.5 - anchorX) * 2 * radius, oy = (0.5 - anchorY) * 2 * radius;
    double dx = lx - ox, dy = ly - oy;
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace plat
