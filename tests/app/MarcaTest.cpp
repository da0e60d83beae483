/*
 * Checks that a given version string is kept as it is, that an empty or null one becomes 2.1, and
 * that a logo can be had.
 */
#include "app/Marca.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(Marca, VersionDeLaCompilacionOPorDefecto) {
    EXPECT_EQ(Marca::versionDe("0.1.0"), QStringLiteral("0.1.0"));
    EXPECT_EQ(Marca::versionDe(""), QStringLiteral("2.1"));
    EXPECT_EQ(Marca::versionDe(nullptr), QStringLiteral("2.1"));
    EXPECT_FALSE(Marca::version().isEmpty());
    ASSERT_TRUE(Marca::logo().has_value());
    EXPECT_FALSE(Marca::logo()->isNull());
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
