/*
 * Turns a TForm1 into one JSON object, reading the form without changing it. StateFields hands
 * each compound value to a helper that returns finished JSON text, which then goes in through Raw
 * and is not quoted again. An absent object becomes null instead of a missing key, so the keys and
 * their order are the same in each dump. The result stays a TJson, the form in which TTrace::Write
 * takes it.
 */
#include "trace/StateDump.h"

#include "engine/KaScreen2.h"
#include "engine/KaSprite2.h"
#include "game/Muha.h"
#include "game/uBrenol.h"
#include "hud/KaCounter.h"
#include "sound/KaSound.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <type_traits>

namespace {

// The shortest text that reads back as value; null for NaN and infinities.
std::string RealJson(double value) {
    // JSON has no number for these, and to_chars would write "inf" or "nan", which a JSON parser
    // refuses.
    if (!std::isfinite(value)) {
        return "null";
    }
    // The longest shortest form of a double is 24 characters, such as -2.2250738585072014e-308, so
    // to_chars cannot run out of room here.
    char text[32];
    // to_chars writes no terminating zero, so the string must end at result.ptr. It also ignores
    // the locale: the decimal point stays a point.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string CounterJson(const std::unique_ptr<TKaCounter>& counter) {
    return counter ? std::to_string(counter->Value) : "null";
}

// Levels count from 1 but JSON arrays from 0, so element 0 of the result is level 1. Entry 0 of
// the table is not written.
template <class T> std::string TableJson(const TLevelTable<T>& table) {
    TJson array = TJson::Array();
    for (std::int32_t level = 1; level <= LevelCount; ++level) {
        if constexpr (std::is_floating_point_v<T>) {
            array.Raw(RealJson(table[level]));
        } else {
            array.Int(table[level]);
        }
    }
    return array.Text();
}

// Slots 1..FlyCount[Level]: null for an empty one, else the fly's item.
std::string FliesJson(const TForm1& form, const TFlySlots<std::unique_ptr<TFly>>& flies) {
    TJson array = TJson::Array();
    // A Level outside 1..LevelCount must not index FlyCount: it becomes 0 here, which gives a
    // count of 0 and the text [].
    const std::int32_t level = form.Level >= 1 && form.Level <= LevelCount ? form.Level : 0;
    const std::int32_t count = level == 0 ? 0 : std::min(form.FlyCount[level], MaxFlies);
    for (std::int32_t k = 1; k <= count; ++k) {
        // An empty slot still takes its place, so element k - 1 is slot k. A fly whose Item is
        // null also reads as null.
        array.Raw(flies[k] ? ItemJson(flies[k]->Item) : "null");
    }
    return array.Text();
}

std::string MarksJson(const TForm1& form) {
    TJson array = TJson::Array();
    // DropCount is capped so that no slot past MaxFlies is read; at 0 the result is [].
    for (std::int32_t k = 1; k <= std::min(form.DropCount, MaxFlies); ++k) {
        array.Raw(ItemJson(form.GroundDroppings[k]));
    }
    return array.Text();
}

} // namespace

std::string ItemJson(const TKaSpriteItem* item) {
    if (item == nullptr) {
        return "null";
    }
    // The chain works on a temporary object, and Text() copies the result out before that
    // temporary ends.
    return TJson::Object()
        .Int("X", item->X)
        .Int("Y", item->Y)
        .Bool("Visible", item->Visible)
        .Bool("Restorable", item->Restorable)
        .Int("DrawnCount", item->DrawnCount)
        .Text();
}

std::string SpriteJson(const TKaSprite* sprite) {
    if (sprite == nullptr) {
        return "null";
    }
    return TJson::Object()
        .Int("X", sprite->X)
        .Int("Y", sprite->Y)
        .Int("Width", sprite->Width)
        .Int("Height", sprite->Height)
        .Text();
}

// The screen, the sounds and the sound device are given only as whether they exist, and Sprites as
// its number of items. The fly lists depend on Level, so their lengths can differ between dumps.
TJson StateFields(const TForm1& form) {
    TJson fields = TJson::Object();
    fields.Raw("FlyCount", TableJson(form.FlyCount))
        .Raw("TimeLimit", TableJson(form.TimeLimit))
        .Raw("HitPoints", TableJson(form.HitPoints))
        .Raw("MissPoints", TableJson(form.MissPoints))
        .Raw("BonusPoints", TableJson(form.BonusPoints))
        .Raw("FlySpeed", TableJson(form.FlySpeed))
        .Int("Level", form.Level)
        .Int("DropCount", form.DropCount)
        .Raw("HoursCounter", CounterJson(form.HoursCounter))
        .Raw("MinutesCounter", CounterJson(form.MinutesCounter))
        .Raw("SecondsCounter", CounterJson(form.SecondsCounter))
        .Int("TimeLeft", form.TimeLeft)
        .Int("Deadline", form.Deadline)
        .Raw("ScoreCounter", CounterJson(form.ScoreCounter))
        .Raw("LevelCounter", CounterJson(form.LevelCounter))
        .Raw("PointsLabel", ItemJson(form.PointsLabel))
        .Raw("TimeLabel", ItemJson(form.TimeLabel))
        .Int("Catches", form.Catches)
        .Int("CaughtFly", form.CaughtFly)
        .Bool("Pecking", form.Pecking)
        .Bool("Screen", form.Screen != nullptr)
        .Raw("MouthSprite", SpriteJson(form.MouthSprite.get()))
        .Raw("LevelSprite", SpriteJson(form.LevelSprite.get()))
        .Raw("BirdItem1", ItemJson(form.BirdItem1))
        .Raw("BirdItem2", ItemJson(form.BirdItem2))
        .Raw("PeckItem1", ItemJson(form.PeckItem1))
        .Raw("PeckItem2", ItemJson(form.PeckItem2))
        .Raw("PeckShown", ItemJson(form.PeckShown))
        .Raw("PeckNext", ItemJson(form.PeckNext))
        .Raw("DroppingItem", ItemJson(form.DroppingItem))
        .Raw("GroundDroppingTemplate", SpriteJson(form.GroundDroppingTemplate.get()))
        .Raw("GroundDroppings", MarksJson(form))
        .Bool("WingSound", form.WingSound != nullptr)
        .Bool("DroppingSound", form.DroppingSound != nullptr)
        .Bool("PointSound", form.PointSound != nullptr)
        .Bool("WarningSound", form.WarningSound != nullptr)
        .Bool("SoundDevice", form.SoundDevice != nullptr)
        .Raw("Sprites", form.Sprites ? std::to_string(form.Sprites->Items.size()) : "null")
        .Int("FrameCount", form.FrameCount)
        .Int("LastFrameTime", form.LastFrameTime)
        .Int("SpeedX", form.SpeedX)
        .Int("SpeedY", form.SpeedY)
        .Int("DroppingSpeedX", form.DroppingSpeedX)
        .Int("DroppingSpeedY", form.DroppingSpeedY)
        .Int("DroppingTime", form.DroppingTime)
        .Raw("Flies1", FliesJson(form, form.Flies1))
        .Raw("Flies2", FliesJson(form, form.Flies2));
    return fields;
}
