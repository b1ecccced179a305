// Typing into a text field counts characters as a player sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"

namespace qw {

TEST(InputFieldTyping, WholeCharactersForTheLimitAndBackspace) {
    Log log;
    Scene scene(log, nullptr);
    auto& field = scene.create("Field").add<InputField>();
    field.characterLimit = 4;
    field.typeText("a👍🏽🇫🇷é");  // four characters, thirteen code points' worth of bytes
    EXPECT_EQ(field.text, "a👍🏽🇫🇷é");
    field.typeText("z");  // over the limit
    EXPECT_EQ(field.text, "a👍🏽🇫🇷é");
    field.backspace();
    EXPECT_EQ(field.text, "a👍🏽🇫🇷");
    field.backspace();
    EXPECT_EQ(field.text, "a👍🏽");
    field.backspace();
    EXPECT_EQ(field.text, "a");
    field.backspace();
    field.backspace();
    EXPECT_EQ(field.text, "");
}

// A refused character shakes the field, and while it shakes nothing more is
// taken, so the digits after a separator never join the ones before it.
TEST(InputFieldTyping, NumberFieldsRefuseWhatIsNotADigitOrALeadingSign) {
    struct Case {
        const char* typed;
        const char* kept;
        bool refused;
    };
    const Case cases[] = {
        {"-42", "-42", false}, {"+7", "+7", false}, {"1.5", "1", true},  {"9.0", "9", true},
        {"0x9", "0", true},    {"1-2", "1", true},  {"1 000", "1", true}, {"eight", "", true},
        {"4٣", "4", true},  // a digit of another script is not a digit here
    };
    for (const Case& c : cases) {
        Log log;
        Scene scene(log, nullptr);
        auto& field = scene.create("Field").add<InputField>();
        field.contentType = ContentType::IntegerNumber;
        EXPECT_EQ(field.typeText(c.typed), !c.refused) << c.typed;
        EXPECT_EQ(field.text, c.kept) << c.typed;
        EXPECT_EQ(field.shaking(), c.refused) << c.typed;
    }
}

TEST(InputFieldTyping, TheLimitShakesTheFieldToo) {
    Log log;
    Scene scene(log, nullptr);
    auto& field = scene.create("Field").add<InputField>();
    EXPECT_TRUE(field.typeText(std::string(24, 'a')));
    EXPECT_FALSE(field.shaking());
    EXPECT_FALSE(field.typeText("b"));
    EXPECT_EQ(field.text, std::string(24, 'a'));
    EXPECT_TRUE(field.shaking());
}

TEST(InputFieldTyping, AShakeSwingsTheFieldTakesNothingAndEndsWhereItBegan) {
    Log log;
    Scene scene(log, nullptr);
    GameObject& o = scene.create("Field");
    o.rect.anchoredPosition = {-130, 0};
    auto& field = o.add<InputField>();
    field.contentType = ContentType::IntegerNumber;
    scene.frame(1.f / 120);
    field.typeText("1.");
    float furthest = 0;
    for (int i = 0; i < 24; ++i) {  // 0.2 s: halfway through the shake
        scene.frame(1.f / 120);
        furthest = std::max(furthest, std::fabs(o.rect.anchoredPosition.x + 130));
    }
    EXPECT_GT(furthest, InputField::kShakeAmplitude / 2);
    EXPECT_FALSE(field.typeText("5"));  // still shaking: refused, and the shake starts again
    field.submit();                     // Enter is refused as well
    EXPECT_NE(scene.selectedObject, o.id());
    EXPECT_EQ(field.text, "1");
    for (int i = 0; i < 60; ++i) scene.frame(1.f / 120);  // 0.5 s: over
    EXPECT_FALSE(field.shaking());
    EXPECT_EQ(o.rect.anchoredPosition.x, -130);
    EXPECT_TRUE(field.typeText("5"));
    EXPECT_EQ(field.text, "15");  // typed after the player saw the shake stop
}

}  // namespace qw
