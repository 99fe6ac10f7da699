// The injection's plunger (InjectionDrag): travel by vertical finger movement,
// the clamps at its markers, the spring back and its log lines.

#include <string>
#include <vector>

#include "interactions/injection_drag.h"
#include "scene_press_fixture.h"

namespace interaction_testing {
namespace {

class PlungerTest : public ScenePressTest {
protected:
    // Markers at local heights 0 and 2 beside the plunger, in a raised syringe.
    void Build(float downVal = 0, float speed = 0, bool withMarkers = true) {
        auto syringe = Detached("Syringe");
        syringe->transform().SetPosition({0, -1, 0});
        Object& s = Add(std::move(syringe));
        Object& start = Object::Create("Start", s.transform());
        Object& end = Object::Create("End", s.transform());
        end.transform().SetLocalPosition({0, 2, 0});
        Object& p = Object::Create("Plunger", s.transform());
        p.transform().SetLocalPosition({0.25f, 0, 0.5f});
        p.AddComponent<BoxCollider>().size = {3, 1, 1};
        plunger = &p.AddComponent<InjectionDrag>();
        plunger->Down_Val = downVal;
        plunger->Speed = speed;
        if (withMarkers) {
            plunger->start_pos = &start.transform();
            plunger->end_pos = &end.transform();
        }
        Frames(1);
        startProblems = Problems();
        log_->Clear();
    }
    float Height() const { return plunger->transform().localPosition().y; }

    InjectionDrag* plunger = nullptr;
    std::vector<std::string> startProblems;
};

TEST_F(PlungerTest, FingerTravelMovesThePlungerBetweenItsMarkersAndLogsTheFarthestPoint) {
    Build();
    Press({652.5f, 300});
    // Each step: finger down by `pixels` over one 1/60 s frame moves it pixels / 60 (dragSpeed 1).
    const struct {
        float pixels;
        float height;
        const char* line;
    } steps[] = {
        {60, 1.0f, "Distance = -1"},
        {0, 1.0f, "Distance = -1"},    // held still: nothing moves, the line is written again
        {15, 1.25f, "Distance = -0.75"},
        {120, 2.0f, "Distance = 0"},   // clamped at the end marker
        {-300, 0.0f, "Distance = 0"},  // back up, clamped at the start; the farthest point stays
        {30, 0.5f, "Distance = 0"},
    };
    float y = 300;
    std::vector<std::string> expected = {"P (652.5, 300.0, 0.0)"};
    for (const auto& s : steps) {
        y -= s.pixels;
        Move({652.5f, y});
        EXPECT_FLOAT_EQ(Height(), s.height) << s.pixels;
        expected.push_back(s.line);
    }
    EXPECT_EQ(Logged(), expected);
    EXPECT_EQ(plunger->transform().localPosition().x, 0.25f) << "only the height changes";
    EXPECT_EQ(plunger->transform().localPosition().z, 0.5f);
    EXPECT_FLOAT_EQ(plunger->last_yPos(), 2.0f);
}

TEST_F(PlungerTest, ThePressLineAndTheFarthestPointStartFromDownVal) {
    Build(5);
    Press({640, 300});
    Move({640, 270});
    EXPECT_EQ(Logged(), (std::vector<std::string>{"P (640.0, 300.0, 0.0)", "Distance = 3"}))
        << "the farthest point starts at 5, above the end marker";
}

TEST_F(PlungerTest, ReleasedItSpringsBackAtItsRateOrStaysWithSpeedZero) {
    for (const float speed : {0.0f, 6.0f}) {
        SCOPED_TRACE(speed);
        Build(0, speed);
        Press({640, 300});
        Move({640, 210});  // 1.5
        Release({640, 210});
        EXPECT_FALSE(plunger->inUse());
        // The release frame already pulled once.
        const float afterRelease = speed == 0 ? 1.5f : 1.5f * (1 - speed / 60);
        EXPECT_NEAR(Height(), afterRelease, 1e-4f);
        Frames(240);
        EXPECT_NEAR(Height(), speed == 0 ? 1.5f : 0.0f, 1e-3f);
        world().DestroyImmediate(*world().Find("Syringe"));
    }
}

TEST_F(PlungerTest, MissingMarkersAreReportedAndThePlungerStaysPut) {
    Build(0, 5, false);
    EXPECT_EQ(startProblems, (std::vector<std::string>{"InjectionDrag on Syringe/Plunger: start_pos is not set",
                                                       "InjectionDrag on Syringe/Plunger: end_pos is not set"}));
    Press({640, 300});
    Move({640, 200});
    Release({640, 200});
    Frames(5);
    EXPECT_EQ(Height(), 0.0f);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"P (640.0, 300.0, 0.0)"}));
}

}  // namespace
}  // namespace interaction_testing
