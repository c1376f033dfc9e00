#pragma once

struct BikeParts;
struct ContentData;
struct PrefsData;

// The part rule of the main menu's parts indicator. A part is ready when its rarity is not
// stock, its level is not its rarity's maximum, and its cards reach the cards its level
// needs. Every list is read only where it has an entry: a part whose card count, level,
// rarity or cards-needed entry is missing (or a level outside its rarity's table) is not
// ready. The soft currency an upgrade costs is not considered.
bool IsPartReadyToUpgrade(const BikeParts& parts, int partIndex, const ContentData& content);

// The number of part types (0 to 8) that hold at least one ready part; 0 without content.
int CountPartTypesReadyToUpgrade(const PrefsData& data);
