/*
 * Reports free resource percentages from an installed source, or 100 when there is none.
 */
#include "platform/SystemResources.h"

namespace platform {

namespace {
// Not owned: the installed object must live until it is replaced or reset with null.
const SystemResources* gResources = nullptr;
}  // namespace

int FixedSystemResources::freePercent(ResourceKind kind) const {
    switch (kind) {
        case ResourceKind::System: return system_;
        case ResourceKind::Gdi: return gdi_;
        case ResourceKind::User: return user_;
    }
    // Reached only by a value outside the enumeration, which then counts as fully free.
    return 100;
}

void FixedSystemResources::setFreePercent(ResourceKind kind, int percent) {
    switch (kind) {
        case ResourceKind::System: system_ = percent; break;
        case ResourceKind::Gdi: gdi_ = percent; break;
        case ResourceKind::User: user_ = percent; break;
    }
}

int freeResourcePercent(ResourceKind kind) { return gResources ? gResources->freePercent(kind) : 100; }

void setSystemResources(const SystemResources* resources) { gResources = resources; }

}  // namespace platform
