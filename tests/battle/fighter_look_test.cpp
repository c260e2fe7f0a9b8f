// The fighters on the stage wear the puppet form of their tuning asset, above the scenery and
// below the sparks, and change clothes with their form.
#include <gtest/gtest.h>

#include <climits>

#include "art/puppet.h"
#include "art/puppet_skin.h"
#include "battle/in_game_manager.h"
#include "battle_test_util.h"
#include "engine/render/sprite_renderer.h"
#include "fighter/base_character.h"
#include "fighter/character_info.h"
#include "fx/fighter_effect_spam.h"

using namespace auraduel;
using auraduel::testing::BattleTest;

namespace {

class FighterLookTest : public BattleTest {
  protected:
    // The templates come dressed as Ryvan (player) and Mireth (computer): swapped sides show
    // that the battle picks each fighter's puppet.
    void Build(int playerId = 13000000, int npcId = 10000000) {
        BattleRunner::Settings s;
        s.playerId = playerId;
        s.npcId = npcId;
        Start(std::move(s));
        for (int frame = 0; frame < InGameManager::kSetupSteps; ++frame) runner->Step();
        ASSERT_TRUE(manager().playerP1 && manager().npcP2) << manager().setupError;
    }
    static const auraduel::PuppetSkin* Skin(const BaseCharacter* f) {
        return f->GetComponent<auraduel::PuppetSkin>();
    }
};

TEST_F(FighterLookTest, EachFighterWearsItsOwnFormOnEveryPartBetweenStageAndSparks) {
    Build();
    const std::pair<const BaseCharacter*, const char*> fighters[] = {{manager().playerP1, "mireth"},
                                                                     {manager().npcP2, "ryvan"}};
    for (const auto& [fighter, form] : fighters) {
        const auraduel::PuppetSkin* skin = Skin(fighter);
        ASSERT_NE(skin, nullptr) << form;
        EXPECT_EQ(skin->form(), form);
        ASSERT_EQ(skin->dressed().size(), 7u) << form;
        int lowest = INT_MAX, highest = INT_MIN;
        for (const auraduel::PuppetSkin::Dressed& d : skin->dressed()) {
            ASSERT_NE(d.renderer->sprite(), nullptr) << form << " " << d.part;
            // The scenery is on sorting layer -1; the fighters share layer 0 with the effects.
            EXPECT_EQ(d.renderer->sortingLayer(), 0) << form << " " << d.part;
            lowest = std::min(lowest, d.renderer->sortingOrder());
            highest = std::max(highest, d.renderer->sortingOrder());
        }
        // Effect auras draw at -19..-21 behind the body, sparks and flashes at 18..22 in front.
        EXPECT_GT(lowest, -19) << form;
        EXPECT_LT(highest, 18) << form;
    }
}

TEST_F(FighterLookTest, AChangeOfFormRedressesTheSameRenderers) {
    Build(10000000, 13000000);
    BaseCharacter* player = manager().playerP1;
    const auraduel::PuppetSkin* skin = Skin(player);
    ASSERT_NE(skin, nullptr);
    engine::SpriteRenderer* head = skin->RendererOf("Head");
    ASSERT_NE(head, nullptr);
    const auto before = head->sprite();

    // What a transformation does with the next form's tuning asset.
    player->levelPowerInfo = InGameManager::LoadCharacterInfo("ryvan_ember");
    ASSERT_TRUE(player->levelPowerInfo);
    player->ChangeAnimationController(player->levelPowerInfo->animatorController);
    EXPECT_EQ(skin->form(), "ryvan_ember");
    EXPECT_EQ(skin->RendererOf("Head"), head);
    ASSERT_NE(head->sprite(), nullptr);
    EXPECT_NE(head->sprite(), before);
}

TEST_F(FighterLookTest, EachFormBringsItsOwnEffectsOrTheTemplates) {
    Build(10000000, 94000000);  // Ryvan names none; Oskra Tyrant a boss's aura and impacts
    const FighterEffectSpam* ryvan = manager().playerP1->effectSpam;
    const FighterEffectSpam* tyrant = manager().npcP2->effectSpam;
    ASSERT_TRUE(ryvan && tyrant);
    EXPECT_EQ(ryvan->auraItem.template_, "Effects/aura");
    EXPECT_EQ(ryvan->groundSmash.template_, "Effects/ground_smash");
    EXPECT_EQ(tyrant->auraItem.template_, "Effects/aura_boss");
    EXPECT_EQ(tyrant->tranformAuraItem.template_, "Effects/aura_transform_boss");
    EXPECT_EQ(tyrant->groundSmash.template_, "Effects/ground_smash_heavy");
    EXPECT_EQ(tyrant->moveFXItem.template_, ryvan->moveFXItem.template_);
}

TEST_F(FighterLookTest, TwoOfTheSameFighterTellApartByTheComputersSecondColours) {
    Build(10000000, 20000000);  // Ryvan against Ryvan Ember: the same puppet
    EXPECT_EQ(Skin(manager().playerP1)->form(), "ryvan");
    EXPECT_EQ(Skin(manager().npcP2)->form(), Puppet::MirrorForm("ryvan_ember"));
    ASSERT_NE(Skin(manager().npcP2)->RendererOf("Torso")->sprite(), nullptr);
    // Through a transformation too.
    BaseCharacter* npc = manager().npcP2;
    npc->levelPowerInfo = InGameManager::LoadCharacterInfo("ryvan_zenith");
    ASSERT_TRUE(npc->levelPowerInfo);
    npc->ChangeAnimationController(npc->levelPowerInfo->animatorController);
    EXPECT_EQ(Skin(npc)->form(), Puppet::MirrorForm("ryvan_zenith"));
}

TEST_F(FighterLookTest, DifferentFightersKeepTheirOwnColours) {
    Build(10000000, 11000000);
    EXPECT_EQ(Skin(manager().playerP1)->form(), "ryvan");
    EXPECT_EQ(Skin(manager().npcP2)->form(), "tarvok");
}

}  // namespace
