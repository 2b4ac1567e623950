// The handle tables behind regions and pictures: handlers hold these handles across calls,
// so a handle must keep naming its own value, and a released or foreign one nothing.

#include <gtest/gtest.h>

#include <string>

#include "platform/qt/HandleTable.h"

namespace lanpo::qt {
namespace {

class HandleTableTest : public ::testing::Test {
protected:
    HandleCounter m_counter;
    HandleTable<std::string> m_regions{m_counter};
    HandleTable<int> m_pictures{m_counter};
};

TEST_F(HandleTableTest, EachHandleNamesItsOwnValue) {
    const auto first = m_regions.add("round");
    const auto second = m_regions.add("square");

    EXPECT_NE(first, 0u);
    ASSERT_NE(m_regions.find(first), nullptr);
    EXPECT_EQ(*m_regions.find(first), "round");
    ASSERT_NE(m_regions.find(second), nullptr);
    EXPECT_EQ(*m_regions.find(second), "square");
    EXPECT_EQ(m_regions.find(0), nullptr);
}

// A stale handle kept by a handler must not reach a value made after its release.
TEST_F(HandleTableTest, AReleasedHandleNamesNothingEvenAfterNewValues) {
    const auto released = m_pictures.add(1);
    m_pictures.remove(released);
    const auto later = m_pictures.add(2);

    EXPECT_EQ(m_pictures.find(released), nullptr);
    EXPECT_NE(later, released);
    m_pictures.remove(released);  // twice: nothing else goes
    ASSERT_NE(m_pictures.find(later), nullptr);
    EXPECT_EQ(*m_pictures.find(later), 2);
}

// A picture handle given where a region is expected names no region, and releasing it as a
// region releases nothing.
TEST_F(HandleTableTest, TablesSharingACounterNeverShareAHandle) {
    const auto region = m_regions.add("round");
    const auto picture = m_pictures.add(7);

    EXPECT_NE(region, picture);
    EXPECT_EQ(m_regions.find(picture), nullptr);
    EXPECT_EQ(m_pictures.find(region), nullptr);
    m_regions.remove(picture);
    EXPECT_NE(m_pictures.find(picture), nullptr);
}

}  // namespace
}  // namespace lanpo::qt
