/*
 * Turns a builder function into live objects in two ways: PrefabLink puts one instance where a
 * placeholder stood, and PrefabPool hands out a fixed set of copies in turn. Both tests build
 * through BuildRow, whose Row component counts its enables and notes whether its child existed at
 * that moment. Each Initialize is followed by a Step before the resulting children are checked.
 */
#include <gtest/gtest.h>

#include "support/world_fixture.h"
#include "toolbox/core/prefab.h"

namespace dravik {
namespace {

struct Row : Component {
  int enables = 0;
  bool wholeAtEnable = false;
  void OnEnable() override {
    ++enables;
    wholeAtEnable = Owner().Children().size() == 1;  // built completely before it started
  }
};

Ref<Object> BuildRow(Ref<Object> parent) {
  auto root = Object::Create("Row", parent);
  root->Add<Row>();
  Object::Create("Label", root);
  return root;
}

class PrefabTest : public testing::WorldTest {};

TEST_F(PrefabTest, LinkBuildsWhereThePlaceholderStood) {
  auto list = Object::Create("List");
  auto placeholder = Object::Create("Placeholder", list);
  PrefabLink link(&BuildRow, placeholder);
  link.Initialize();
  Step();
  EXPECT_FALSE(placeholder);
  EXPECT_EQ(link.Parent(), list);
  auto row = link.Instantiate<Row>();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->Owner().Parent(), list);
  EXPECT_TRUE(row->Owner().ActiveInHierarchy());
  EXPECT_TRUE(row->wholeAtEnable);
  EXPECT_EQ(list->Children().size(), 1u);  // no holder left behind
  EXPECT_FALSE(PrefabLink().Instantiate<Row>());
}

TEST_F(PrefabTest, PoolHandsOutCopiesInTurn) {
  auto list = Object::Create("List");
  PrefabPool pool(&BuildRow, list);
  pool.Initialize(2);
  Step();
  ASSERT_EQ(list->Children().size(), 2u);
  for (auto& c : list->Children()) EXPECT_FALSE(c->ActiveSelf());
  auto a = pool.Next<Row>();
  auto b = pool.Next<Row>();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_FALSE(pool.Next());  // both busy
  auto again = pool.Next<Row>(true);  // forced: the next in turn starts over
  EXPECT_EQ(again, a);
  // One enable comes from the first hand-out and one from the forced restart; building the copies
  // inactive added none.
  EXPECT_EQ(a->enables, 2);
  // Switching the owner off frees a copy, so b can be had again without force.
  b->Owner().SetActive(false);
  EXPECT_EQ(pool.Next<Row>(), b);

  pool.Initialize(3);  // the older copies go
  Step();
  EXPECT_FALSE(a);
  EXPECT_EQ(list->Children().size(), 3u);
}

}  // namespace
}  // namespace dravik
