/*
 * Checks that results from JSON reading and picture decoding answer Ok() and HasValue() by the
 * same rules, for success, for failure and for success without a value.
 */
#include "engine/core/Result.h"

#include <gtest/gtest.h>

#include "engine/json/Mapper.h"
#include "engine/media/ImageCodec.h"

namespace {

// JSON and media speak one Result: Ok() is success, HasValue() whether there is something.
TEST(Result, OkMeansSuccessInEveryReader) {
    // A JSON null is read without error yet holds nothing, so callers must check HasValue() before
    // using the value; Ok() alone isn't enough.
    auto null = engine::json::FromJson<int>("null");
    EXPECT_TRUE(null.Ok());
    EXPECT_FALSE(null.HasValue());

    auto number = engine::json::FromJson<int>("42");
    ASSERT_TRUE(number.Ok() && number.HasValue());
    EXPECT_EQ(*number.value, 42);

    auto broken = engine::json::FromJson<int>("{");
    EXPECT_FALSE(broken.Ok());
    EXPECT_FALSE(broken.HasValue());
    EXPECT_FALSE(broken.error.empty());

    engine::Result<engine::media::Texture> picture = engine::media::DecodeImage(std::string_view("not a picture"));
    EXPECT_FALSE(picture.Ok());
    EXPECT_FALSE(picture.HasValue());
    EXPECT_FALSE(picture.error.empty());

    // Failure can't be inferred from an empty error text.
    EXPECT_FALSE(engine::Result<int>::Fail("").Ok()) << "a failure without a reason is still a failure";
    EXPECT_TRUE(engine::Result<int>::Success(3).Ok());
}

}  // namespace
