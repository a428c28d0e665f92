/*
 * Checks that free resources read 100 percent with no figures installed, follow the installed
 * figures, and return to 100 once those are removed.
 */
#include "platform/SystemResources.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(SystemResources, FullWithoutInstalledFiguresAndInjectableInTests) {
    for (ResourceKind kind : {ResourceKind::System, ResourceKind::Gdi, ResourceKind::User})
        EXPECT_EQ(freeResourcePercent(kind), 100);

    FixedSystemResources figures;
    figures.setFreePercent(ResourceKind::User, 34);
    figures.setFreePercent(ResourceKind::Gdi, 35);
    setSystemResources(&figures);
    // A kind without a figure of its own reads 100 as well.
    EXPECT_EQ(freeResourcePercent(ResourceKind::System), 100);
    EXPECT_EQ(freeResourcePercent(ResourceKind::Gdi), 35);
    EXPECT_EQ(freeResourcePercent(ResourceKind::User), 34);

    // figures is a local object, so it is uninstalled before it goes out of scope.
    setSystemResources(nullptr);
    EXPECT_EQ(freeResourcePercent(ResourceKind::User), 100);
}

}  // namespace
