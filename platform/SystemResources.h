#pragma once
// The free system-resource figures that decide whether a window may open.
// A Linux machine has no fixed resource heaps, so the program always sees
// 100 %; tests install other figures to exercise the low-resource refusal.

namespace platform {

enum class ResourceKind { System, Gdi, User };

class SystemResources {
public:
    virtual ~SystemResources() = default;
    // Free share of the resource, in percent (0 to 100).
    virtual int freePercent(ResourceKind kind) const = 0;
};

// Figures set by hand, 100 % until changed.
class FixedSystemResources : public SystemResources {
public:
    int freePercent(ResourceKind kind) const override;
    void setFreePercent(ResourceKind kind, int percent);

private:
    int system_ = 100;
    int gdi_ = 100;
    int user_ = 100;
};

// The figures in force: the installed ones, or 100 % for every kind.
int freeResourcePercent(ResourceKind kind);
void setSystemResources(const SystemResources* resources);   // null restores 100 %

}  // namespace platform
