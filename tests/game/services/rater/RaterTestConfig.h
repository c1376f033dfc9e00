#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

namespace rater_test {

// A complete rating configuration (the nine required keys, the prompt on for
// "show_apprater_1" after 1 session and no duels) with some entries changed (a value) or
// taken out (none).
inline std::string ConfigText(
    std::initializer_list<std::pair<const char*, std::optional<std::string>>> changes = {}) {
    nlohmann::ordered_json config = {
        {"apprater_config_id", "test_config"},
        {"apprater_cond_gamesession", "1"},
        {"apprater_cond_game_counter", "0"},
        {"apprater_cond_minimum_game_balance", "0"},
        {"apprater_cond_minimum_win_in_row", "0"},
        {"apprater_trigger", "show_apprater_1"},
        {"apprater_enabled", "true"},
        {"apprater_config_url", "https://config.kordavin.example/rater.json"},
        {"apprater_link", "market://details?id=com.kordavin.test"},
    };
    for (const auto& [key, value] : changes) {
        if (value)
            config[key] = *value;
        else
            config.erase(key);
    }
    return config.dump();
}

}  // namespace rater_test
