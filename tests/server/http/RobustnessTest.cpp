/*
 * Sends malformed, oversized and misaddressed requests to the shared servers and checks that they
 * are refused with a fitting status, in most cases with a JSON error text. The form tests use a
 * real guest's token, so a refusal comes from the form and not from a missing sign-in.
 */
#include "Players.h"

#include <gtest/gtest.h>

namespace {

// A body that is not JSON arrives as a discarded value, for which is_object is false; the && then
// keeps the index from being applied to it.
void ExpectJsonError(const Answer& answer, int status) {
    EXPECT_EQ(answer.status, status) << answer.text;
    EXPECT_TRUE(answer.body.is_object() && answer.body["error"].is_string()) << answer.text;
}

TEST(Robustness, MalformedFormsAreRefusedWithAJsonError) {
    ServerClient client;
    TestPlayer player = NewGuest(client);
    // 400 stands for a form that cannot be decoded, 415 for a wrong content type, and 422 for a
    // readable form with an unusable value.
    ExpectJsonError(client.postRaw("block_game_profiles/water_plant", "water=%G1", player.token), 400);
    ExpectJsonError(client.postRaw("block_game_profiles/water_plant", "water=1&water=2", player.token), 400);
    ExpectJsonError(
        client.postRaw("block_game_profiles/water_plant", "water=1", player.token, "application/json"), 415);
    ExpectJsonError(client.post("block_game_profiles/water_plant", {{"water", "lots"}}, player.token), 422);
    // Twenty nines do not fit in 64 bits, so this must be refused and not wrapped to some other
    // number.
    ExpectJsonError(
        client.post("block_game_profiles/water_plant", {{"water", "99999999999999999999"}}, player.token),
        422);
    ExpectJsonError(client.post("sessions", {{"user[name]", std::string(300, 'n')}}), 422);
    ExpectJsonError(client.post("users", {{"user[name]", "Ann\x01"}, {"method", "CREATE_ACCOUNT"}}), 422);
}

TEST(Robustness, OversizedRequestsAreRefused) {
    ServerClient client;
    TestPlayer player = NewGuest(client);
    std::string huge = "block_game_records=" + std::string(2 * 1024 * 1024, 'x');
    // Status 0 is what an Answer keeps when no response was read.
    auto answer = client.postRaw("block_game_records", huge, player.token);
    // the refusal may be lost when the server closes before the client has sent everything
    EXPECT_TRUE(answer.status == 413 || answer.status == 0) << answer.status;
    // the server is still there and the player unchanged
    auto after = Submit(client, player, {});
    EXPECT_EQ(after.status, 200);
}

TEST(Robustness, UnknownPathsAndWrongMethods) {
    ServerClient client;
    ExpectJsonError(client.post("no_such_path", {}), 404);
    ExpectJsonError(client.post("block_game_high_scores", {}), 405);
    ExpectJsonError(client.get("sessions"), 405);
}

} // namespace
