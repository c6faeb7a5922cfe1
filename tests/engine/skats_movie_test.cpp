/*
 * Tests SKATS movies, where filma steps through the "solisN" entries of movieSection on ticks of
 * the laiks timer, and the alarm timers pamatlaiks, whose ticks load a "pulkstenisN" clock script
 * into Komandu_liste and write "0" for that alarm to the save file. play sets the interval in
 * force before dispatching step 0, and arm sets up an alarm as the "laiks(" command does. Time
 * passes only through testBackend().advance, so every expected step count follows from the
 * intervals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "INISprt.h"
#include "skats_world.h"

namespace {

class SkatsMovie : public SkatsWorld {
protected:
    // The interval is set before step 0 runs so the test controls how long the movie waits before
    // step 1.
    SKATS& play(const std::string& movie, int intervalBefore) {
        SKATS& s = startGame();
        s.laiks.Interval = intervalBefore;
        app.dispatch([&] {
            s.movieSection = movie;
            s.movieStep = 0;
            s.filma();
        });
        return s;
    }
    // Alarm N as the "laiks(" command arms it.
    forms::Timer& arm(SKATS& s, int n, int ms) {
        // The alarm timer is created on first use and bound to pamatlaiks_Timer(n); a later arm
        // reuses it and only changes the interval and enables it.
        auto& t = s.pamatlaiks[n];
        if (!t) {
            t = std::make_unique<forms::Timer>(s, "pamatlaiks", 1, false);
            t->OnTimer = [&s, n] { s.pamatlaiks_Timer(n); };
        }
        t->Interval = ms;
        t->Enabled = true;
        return *t;
    }
};

TEST_F(SkatsMovie, StepsFollowAtTheIntervalInForceAndVissEndsInAView) {
    mainData += "[m]\nsolis0=bilde(a.png)\nsolis1=laiks(2000)\nsolis2=zin-Shodien\nsolis3=viss mezs\n";
    SKATS& s = play("m", 500);
    const auto viewPicture = s.Picture;
    ASSERT_NE(viewPicture, nullptr);
    EXPECT_EQ(s.movieStep, 0);
    EXPECT_TRUE(s.laiks.Enabled);

    // Step 1 comes after the 500 ms set before the movie, and laiks(2000) then spaces the later
    // steps: step 2 at 2500, step 3 at 4500.
    forms::testBackend().advance(499);
    EXPECT_EQ(s.movieStep, 0);
    forms::testBackend().advance(1);
    EXPECT_EQ(s.movieStep, 1);
    EXPECT_EQ(s.laiks.Interval.get(), 2000);
    EXPECT_EQ(s.Info.Caption, "");

    forms::testBackend().advance(2000);
    EXPECT_EQ(s.movieStep, 2);
    EXPECT_EQ(s.Info.Caption, "Shodien");  // subtitles are shown as stored
    EXPECT_TRUE(s.paklaji.Visible);
    EXPECT_TRUE(s.laiksZin.Enabled);

    forms::testBackend().advance(2000);
    EXPECT_EQ(s.movieStep, 3);
    EXPECT_EQ(pamati::requestedView, "mezs");
    // "viss mezs" asks for the view and stops the clock, so no further step follows.
    EXPECT_FALSE(s.laiks.Enabled);
    forms::testBackend().advance(10000);
    EXPECT_EQ(s.movieStep, 3);
    EXPECT_FALSE(app.ended());
}

TEST_F(SkatsMovie, BildeShowsThePictureAtOnce) {
    mainData += "[m]\nsolis0=bilde(a.png)\n";
    SKATS& s = startGame();
    const auto before = s.Picture;
    s.Info.Caption = "veca";
    app.dispatch([&] {
        s.movieSection = "m";
        s.movieStep = 0;
        s.filma();
    });
    EXPECT_NE(s.Picture, before);
    ASSERT_NE(s.Picture, nullptr);
    EXPECT_EQ(s.Picture->width(), 32);
    EXPECT_EQ(s.Info.Caption, "");
}

TEST_F(SkatsMovie, NaakKeepsOneMillisecondUntilALaiksStep) {
    mainData += "[m]\nsolis0=naak\nsolis1=zin-a\nsolis2=zin-b\nsolis3=laiks(300)\nsolis4=zin-c\n";
    SKATS& s = play("m", 5000);
    // After "naak" each step follows 1 ms later until laiks(300) sets the interval, which then
    // holds until zin-c.
    EXPECT_EQ(s.laiks.Interval.get(), 1);
    forms::testBackend().advance(1);
    EXPECT_EQ(s.Info.Caption, "a");
    forms::testBackend().advance(1);
    EXPECT_EQ(s.Info.Caption, "b");
    forms::testBackend().advance(1);
    EXPECT_EQ(s.laiks.Interval.get(), 300);
    forms::testBackend().advance(299);
    EXPECT_EQ(s.movieStep, 3);
    forms::testBackend().advance(1);
    EXPECT_EQ(s.Info.Caption, "c");
}

TEST_F(SkatsMovie, AMovieWithoutVissKeepsTicking) {
    mainData += "[m]\nsolis0=laiks(100)\n";
    SKATS& s = play("m", 0);
    forms::testBackend().advance(1000);
    // Only step 0 exists, yet each 100 ms tick still advances the counter: 1000 ms gives 10.
    EXPECT_EQ(s.movieStep, 10);
    EXPECT_TRUE(s.laiks.Enabled);
}

TEST_F(SkatsMovie, AnIntervalOfZeroStopsTheClock) {
    mainData += "[m]\nsolis0=zin-a\n";
    SKATS& s = play("m", 0);
    forms::testBackend().advance(100000);
    EXPECT_EQ(s.movieStep, 0);
}

// A step the data's rules cannot carry out is passed over: the picture, the wait and the
// subtitle stay as they were and the movie goes on to its next step.
TEST_F(SkatsMovie, ABrokenStepIsPassedOverAndTheMovieGoesOn) {
    // A missing picture, a missing ")" and an empty name are the broken steps; each leaves
    // picture, interval 50 and caption as they were.
    const char* steps[] = {"bilde(nav.png)", "bilde(a.png", "laiks(2000", "bilde()"};
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        freshWorld();
        mainData = kMainData + "[m]\nsolis0=" + step + "\nsolis1=zin-talaak\n";
        SKATS& s = startGame();
        const auto picture = s.Picture;
        s.laiks.Interval = 50;
        s.Info.Caption = "veca";
        app.dispatch([&] {
            s.movieSection = "m";
            s.movieStep = 0;
            s.filma();
        });
        EXPECT_FALSE(app.ended());
        EXPECT_EQ(s.Picture, picture);
        EXPECT_EQ(s.laiks.Interval.get(), 50);
        EXPECT_EQ(s.Info.Caption, "veca");
        forms::testBackend().advance(50);
        EXPECT_EQ(s.Info.Caption, "talaak");
    }
}

TEST_F(SkatsMovie, TheStepCounterStopsTheMovieInsteadOfOverflowing) {
    mainData += "[m]\nsolis0=laiks(10)\n";
    SKATS& s = play("m", 0);
    s.movieStep = 32766;
    forms::testBackend().advance(10);
    // The counter stops at 32767, the largest 16-bit signed value, and the next tick switches the
    // clock off instead.
    EXPECT_EQ(s.movieStep, 32767);
    forms::testBackend().advance(10);
    EXPECT_EQ(s.movieStep, 32767);
    EXPECT_FALSE(s.laiks.Enabled);
    EXPECT_FALSE(app.ended());
}

TEST_F(SkatsMovie, LongWaitsAreKeptWhole) {
    struct Case { const char* step; int interval; };
    // Fractions are cut (2.5 gives 2), too large values give 2147483647, and negative or
    // non-numeric ones give 0.
    const Case cases[] = {{"laiks(60000)", 60000}, {"laiks(100000)", 100000}, {"laiks(2.5)", 2},
                          {"laiks(1e12)", 2147483647}, {"laiks(-5)", 0}, {"laiks(abc)", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        freshWorld();
        mainData = kMainData + "[m]\nsolis0=" + c.step + "\n";
        SKATS& s = play("m", 7);
        EXPECT_EQ(s.laiks.Interval.get(), c.interval);
    }
}

// ---------------------------------------------------------------- alarm clocks

TEST_F(SkatsMovie, AnAlarmOfOneMinuteLoadsItsClockScriptOnceAndRecordsIt) {
    mainData += "[pulkstenis0]\nsolis=zin-Labrit\nsolis1=stop\nskaits= 2\n";
    SKATS& s = startGame();
    forms::Timer& t = arm(s, 0, 60000);
    WriteIni(pamati::saveCopyFilePath, "laiks", "laiks0", "1");
    forms::testBackend().advance(59999);
    // The alarm's stored "1" remains until the tick at 60000 ms writes "0"; after that one tick
    // the alarm stays off.
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "laiks", "laiks0", ""), "1");
    forms::testBackend().advance(1);
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "laiks", "laiks0", ""), "0");
    EXPECT_EQ(s.Komandu_liste.List(0), "zin-Labrit");
    EXPECT_EQ(s.Komandu_liste.List(1), "stop");
    EXPECT_FALSE(t.Enabled);
    forms::testBackend().advance(120000);
    EXPECT_FALSE(t.Enabled);
}

TEST_F(SkatsMovie, AClockScriptOverwritesTheListFromTheTopAndKeepsOlderLines) {
    mainData += "[pulkstenis3]\nsolis=zin-a\nsolis1=zin-b\nsolis3=zin-nav\n";
    SKATS& s = startGame();
    app.dispatch([&] {
        s.Komandu_liste.Clear();
        for (const char* line : {"v0", "v1", "v2", "v3"}) s.Komandu_liste.AddItem(line);
    });
    arm(s, 3, 10);
    forms::testBackend().advance(10);
    EXPECT_EQ(s.Komandu_liste.List(0), "zin-a");
    EXPECT_EQ(s.Komandu_liste.List(1), "zin-b");
    EXPECT_EQ(s.Komandu_liste.List(2), "v2");  // "solis2" is missing: loading stops there
    EXPECT_EQ(s.Komandu_liste.List(3), "v3");
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "laiks", "laiks3", ""), "0");
}

// Needs the runner.
TEST_F(SkatsMovie, TheClockScriptRuns) {
    mainData += "[pulkstenis0]\nsolis=zin-Labrit\nsolis1=stop\n";
    SKATS& s = startGame();
    arm(s, 0, 60000);
    forms::testBackend().advance(60000);
    EXPECT_EQ(s.Info.Caption, "Labrit");
    EXPECT_TRUE(s.paklaji.Visible);
}

// Needs the runner and the alarm command: every alarm fires once per arming, and the tick
// that ran a clock script switches its alarm off after the run, so a clock script that arms
// its own alarm again is disarmed by that tick (worlds rely on it firing once).
TEST_F(SkatsMovie, AClockScriptThatArmsItsOwnAlarmIsDisarmedByTheTickThatRanIt) {
    // The clock script's first line re-arms alarm 0 with laiks(100)0 while its own tick is
    // running.
    mainData += "[maini]\nmaini=mainigie\n[pulkstenis0]\nsolis=laiks(100)0\nsolis1=[N]=[N]+1\nsolis2=stop\n";
    SKATS& s = startGame();
    forms::Timer& t = arm(s, 0, 100);
    forms::testBackend().advance(100);
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "mainigie", "N", ""), "1");
    EXPECT_FALSE(t.Enabled);
    // The tick switches the alarm off after the script ran, yet keeps the 100 ms that the script
    // set.
    EXPECT_EQ(t.Interval.get(), 100);  // the new arming's interval stays for the next "laiks("
    // The save keeps what the script's "laiks(" wrote after the tick's own "0".
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "laiks", "laiks0", ""), "1");
    forms::testBackend().advance(1500);
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "mainigie", "N", ""), "1");
    // A "laiks(" outside the clock's own run arms it again as usual.
    arm(s, 0, 100);
    forms::testBackend().advance(100);
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "mainigie", "N", ""), "2");
}

}  // namespace
