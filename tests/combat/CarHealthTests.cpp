/*
 * Checks how a car loses, regains and protects its health, and what it announces while doing so.
 * Damage enters through Hurt, Hit or WaveHit, passes the shield and armour, and at zero sends one
 * OnKill, which a probe on the car counts. OnRespawn starts a new life with full health and no
 * shield. Events on the shared bus are raised for the player's car, and several depend on game
 * time, so long single frames stand in for waiting.
 */
#include "CombatFixture.h"

namespace ironlap::testing {
namespace {

struct HurtCase {
    const char* name;
    float armour;
    float startHp;
    float damage;
    float expectedHp;
    int expectedKills;
};

TEST_F(CombatTest, HurtTakesArmourNeverHealsAndKillsOncePerLife) {
    // Armour is a percentage taken off the damage: at 50 a hit of 30 costs 30 * 0.5 = 15 and
    // leaves 85. Negative damage changes nothing, and health stops at 0 however large the hit.
    const HurtCase cases[] = {
        {"plain", 0, 100, 30, 70, 0},          {"half armour", 50, 100, 30, 85, 0},
        {"full armour", 100, 100, 30, 100, 0}, {"negative damage", 0, 50, -20, 50, 0},
        {"exactly to zero", 0, 30, 30, 0, 1},  {"past zero", 0, 30, 500, 0, 1},
    };
    for (const HurtCase& c : cases) {
        SCOPED_TRACE(c.name);
        CarHealth& h = addCar(c.name, Vec3(0));
        frames(1);
        h.DAMAGE_DEFLECTION_PERSENT = c.armour;
        h.HP_CUR = c.startHp;
        h.Hurt(c.damage);
        EXPECT_FLOAT_EQ(h.HP_CUR, c.expectedHp);
        EXPECT_EQ(h.object().getComponent<KillProbe>()->kills, c.expectedKills);
        EXPECT_EQ(h.isAlive, c.expectedKills == 0);
        // The cars still alive keep at least 40 after this hit, so the kill count must stay the
        // same for them too.
        h.Hurt(10);  // a wreck stays at its health and is not killed again
        EXPECT_EQ(h.object().getComponent<KillProbe>()->kills, c.expectedKills);
    }
}

TEST_F(CombatTest, KilledCarIsSkippedByTheRegistryUntilItRespawns) {
    CarHealth& h = addCar("Car", Vec3(0, 0, 5));
    SceneObject& source = world.createObject("Source");
    // The registry lists the cars found at this call, so the car is added first.
    track->GetCars();
    frames(1);
    EXPECT_EQ(track->NearestAliveForwardCarTransform(10, source, 2, -1), &h.object());
    h.Hurt(1000);
    EXPECT_EQ(h.timesDestroyed, 1);
    EXPECT_EQ(track->NearestAliveForwardCarTransform(10, source, 2, -1), nullptr);
    h.object().broadcast("OnRespawn");
    EXPECT_TRUE(h.isAlive);
    EXPECT_FLOAT_EQ(h.HP_CUR, 100);
    h.Hurt(100);
    EXPECT_EQ(h.object().getComponent<KillProbe>()->kills, 2);  // once per life
}

TEST_F(CombatTest, RepairIsCappedAndRaisedForThePlayerOnly) {
    EventCounter repaired(CustomEventHandler::PlayerRepaired);
    CarHealth& bot = addCar("Bot", Vec3(0));
    CarHealth& player = addCar("Player", Vec3(10, 0, 0));
    player.isPlayer = true;
    frames(1);
    // 90 + 25 would be 115, so both cars reach the cap, yet only the player's repair is counted.
    bot.HP_CUR = player.HP_CUR = 90;
    bot.RepairPersents(25);
    player.object().sendUpwards("RepairPersents", 25);
    EXPECT_FLOAT_EQ(bot.HP_CUR, 100);
    EXPECT_FLOAT_EQ(player.HP_CUR, 100);
    EXPECT_EQ(repaired.n, 1);
}

TEST_F(CombatTest, ShieldBlocksAllDamageForTenSecondsAndDropsAtRespawn) {
    EventCounter shieldUp(CustomEventHandler::PlayerShieldActivated);
    EventCounter gunFire(CustomEventHandler::TakingGunFire);
    CarHealth& h = addCar("Player", Vec3(0));
    h.isPlayer = true;
    SceneObject& effects = world.createObject("Effects", &h.object());
    SceneObject& shield = world.createObject("ShieldEffect", &effects);
    CarEffects& fx = h.object().addComponent<CarEffects>();
    // The effects keep their own player flag, apart from the one on the health, and both are set.
    fx.isPlayer = true;
    frames(1);
    EXPECT_FALSE(shield.activeSelf());

    // Gunfire warnings are held back early in the game, so without this wait the zero count below
    // would not show that the shield suppressed them.
    world.runFrame(11);  // past the first ten seconds of game time
    h.object().sendUpwards("EnergyShieldActivated");
    EXPECT_EQ(shieldUp.n, 1);
    EXPECT_TRUE(shield.activeSelf());
    // Hit harms only some of the time, so the two sure ways of losing health are tried as well.
    h.Hit(50, Vec3(0), Vec3(0, 0, 1));
    h.object().sendUpwards("Hurt", 50.0f);
    h.object().sendUpwards("WaveHit", 50.0f);
    EXPECT_FLOAT_EQ(h.HP_CUR, 100);
    EXPECT_EQ(gunFire.n, 0);  // a shielded hit raises nothing

    frames(6 * 60);
    fx.ActivateEnergyShield();  // a second shield 6 s later still ends with the first timer
    // This ends just over 10 s after the first shield and about 4 s after the second. A restarted
    // timer would keep the car shielded until 16 s.
    frames(4 * 60 + 5);
    EXPECT_FALSE(h.invulnerable);
    EXPECT_FALSE(shield.activeSelf());

    fx.ActivateEnergyShield();
    h.HP_CUR = 40;
    h.object().broadcast("OnRespawn");
    EXPECT_FALSE(h.invulnerable);
    EXPECT_FLOAT_EQ(h.HP_CUR, 100);
}

TEST_F(CombatTest, GunHitsHarmAboutHalfTheTimeAndWarnThePlayerEveryTenSeconds) {
    EventCounter gunFire(CustomEventHandler::TakingGunFire);
    CarHealth& h = addCar("Player", Vec3(0));
    h.isPlayer = true;
    // A million points outlast all the hits, and a float still holds whole numbers of this size
    // exactly, so each loss of 1 is counted.
    h.HP_MAX = h.HP_CUR = 1e6f;
    frames(1);
    h.Hit(1, Vec3(0), Vec3(0, 0, 1));  // in the first seconds of game time: no warning
    EXPECT_EQ(gunFire.n, 0);
    world.runFrame(11);
    h.Hit(1, Vec3(0), Vec3(0, 0, 1));
    world.runFrame(3);
    h.Hit(1, Vec3(0), Vec3(0, 0, 1));
    EXPECT_EQ(gunFire.n, 1);
    // 3 + 8.5 = 11.5 s have passed since the first warning, so a second one is due.
    world.runFrame(8.5f);
    h.Hit(1, Vec3(0), Vec3(0, 0, 1));
    EXPECT_EQ(gunFire.n, 2);

    const float before = h.HP_CUR;
    for (int i = 0; i < 1000; ++i) h.Hit(1, Vec3(0), Vec3(0, 0, 1));
    const float harmed = before - h.HP_CUR;
    // Every harmful hit costs 1, so the loss is their number. With even odds about 500 are
    // expected, with a spread of about 16, and the limits lie nearly four spreads away.
    EXPECT_GT(harmed, 440);
    EXPECT_LT(harmed, 560);
}

}  // namespace
}  // namespace ironlap::testing
