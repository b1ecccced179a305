// Typing into a text field counts characters as a player sees them.
#include <gtest/gtest.h>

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

TEST(InputFieldTyping, NumberFieldsTakeDigitsAndALeadingSign) {
    Log log;
    Scene scene(log, nullptr);
    auto& field = scene.create("Field").add<InputField>();
    field.contentType = ContentType::IntegerNumber;
    field.typeText("-4a2.5 7");
    EXPECT_EQ(field.text, "-4257");
    field.text.clear();
    field.typeText("1-2");
    EXPECT_EQ(field.text, "12");
}

}  // namespace qw
