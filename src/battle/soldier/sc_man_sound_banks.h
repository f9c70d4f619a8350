// Look-ups of the battle's sound banks shared by the soldier's parts: a set by
// index, a set through a material table, one clip at random. Anything missing from
// the tables gives no set, so nothing plays.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "data/records_basic.h"
#include "data/records_battle.h"

namespace engine {
class AudioSource;
class Random;
}  // namespace engine

namespace soldier_sounds {

const ClassAudioClip* Set(const std::vector<ClassAudioClip>& bank, int index);
/// The path of one of `clips` at random; empty when there is none.
std::string PickAny(engine::Random& random, const std::vector<engine::Handle<engine::SoundAsset>>& clips);
/// `bank[table[row].value[column]]`, or null when any step is out of range.
const ClassAudioClip* TableSet(const std::vector<ClassInt>& table, int row, int column,
                               const std::vector<ClassAudioClip>& bank);
/// The path of one clip of `set` at random; empty when there is none.
std::string Pick(engine::Random& random, const ClassAudioClip* set);
/// 1 + the position of `name` in `names`; 0 when it is none of them.
int MaterialCode(const std::string& name, std::initializer_list<const char*> names);
/// Starts `clip` on `source` from the beginning, switching the source on first.
void Start(engine::AudioSource* source, const std::string& clip, float volume);

}  // namespace soldier_sounds
