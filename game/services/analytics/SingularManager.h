#pragma once

// The attribution hook of purchases: set up once per run.
class SingularManager {
public:
    SingularManager() = delete;
    static void Init();
    static bool initialized();
};
