/*
 * Checks the exact text PrettyJson::write gives for a nested object, and that it fails on numbers
 * JSON has no form for.
 */
#include "cli/PrettyJson.h"

#include <QJsonArray>

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(PrettyJsonTest, WritesSortedIndentedMembersWithBlanksAroundTheColon) {
    const QJsonObject object{
        {"text", QString::fromUtf8("猫 \"a\\b\"/\n\t\x01")},
        {"numbers", QJsonArray{0.1, 1e22, -0.5, 3, qint64(9007199254740993), 12.0 / 7.0}},
        {"flags", QJsonArray{true, false, QJsonValue()}},
        {"empty", QJsonObject{{"list", QJsonArray{}}, {"object", QJsonObject{}}}},
        {"Upper", 1},
    };
    const QByteArray expected = "{\n"
                                "  \"Upper\" : 1,\n"
                                "  \"empty\" : {\n"
                                "    \"list\" : [],\n"
                                "    \"object\" : {}\n"
                                "  },\n"
                                "  \"flags\" : [\n"
                                "    true,\n"
                                "    false,\n"
                                "    null\n"
                                "  ],\n"
                                "  \"numbers\" : [\n"
                                "    0.1,\n"
                                "    1e+22,\n"
                                "    -0.5,\n"
                                "    3,\n"
                                "    9007199254740993,\n"
                                "    1.7142857142857142\n"
                                "  ],\n"
                                "  \"text\" : \"猫 \\\"a\\\\b\\\"/\\n\\t\\u0001\"\n"
                                "}";
    // On failure the comparison shows "failed" instead of reading a value that isn't there.
    EXPECT_EQ(PrettyJson::write(object).value_or("failed"), expected);
}

TEST(PrettyJsonTest, RefusesNumbersJsonCannotHold) {
    for (const double number :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        // The bad number sits inside an array after a good one, so a failure deep down must fail
        // the whole write.
        EXPECT_FALSE(PrettyJson::write(QJsonObject{{"n", QJsonArray{1, number}}}).has_value());
    }
}

} // namespace
