/*
 * Gives tests a component whose hooks land in a Journal held by reference, so several recorders
 * can share one ordered list that the test drains between steps.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

// A behaviour that writes every hook it receives into a shared journal as "name:Hook".
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& who, const char* what) { lines.push_back(who + ":" + what); }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class Recorder : public engine::Behaviour {
public:
    explicit Recorder(Journal& journal, std::string label = "") : journal_(journal), label_(std::move(label)) {}
    std::string who() const { return label_.empty() ? gameObject().name() : label_; }
    void Awake() override {
        // Snapshots the field so a test can tell whether an assignment came before Awake; -1 means
        // Awake has not run.
        awakeSawField = field;
        journal_.Add(who(), "Awake");
    }
    void OnEnable() override { journal_.Add(who(), "OnEnable"); }
    void Start() override { journal_.Add(who(), "Start"); }
    void Update() override {
        if (recordUpdates) journal_.Add(who(), "Update");
    }
    void OnDisable() override { journal_.Add(who(), "OnDisable"); }
    void OnDestroy() override { journal_.Add(who(), "OnDestroy"); }

    int field = 0;
    int awakeSawField = -1;
    // Off by default, since a line per frame would upset exact comparisons.
    bool recordUpdates = false;

private:
    // Must outlive the recorder, because OnDestroy still writes to it.
    Journal& journal_;
    std::string label_;
};
