/*
 * Tests ChooseNextMovie, which picks the index of the next movie from a list given the play order,
 * the index and text just played, and a draw function. PlayOrder feeds each choice back in as the
 * new current entry, so a case's expected list is the whole run from an empty start. The list
 * orders must never call the draw. The shuffle order is driven first by scripted draws and then by
 * a seeded generator, to show that it never plays the same text twice in a row when another text
 * exists.
 */
#include "show/next_movie.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using List = std::vector<std::string>;

// Plays count movies as the show does and returns their texts.
std::vector<std::string> PlayOrder(const List& list, int32_t sequence, int count,
                                   const DrawIndex& draw) {
  std::vector<std::string> played;
  // The values -1 and an empty text mark the state before any movie, so the first choice has
  // nothing to avoid.
  std::ptrdiff_t current = -1;
  std::string currentMovie;
  for (int i = 0; i < count; ++i) {
    const size_t n = ChooseNextMovie(list, sequence, current, currentMovie, draw);
    EXPECT_LT(n, list.size());
    current = static_cast<std::ptrdiff_t>(n);
    currentMovie = list[n];
    played.push_back(currentMovie);
  }
  return played;
}

// Draws that come from a script, then always the last scripted value.
DrawIndex Scripted(std::deque<uint32_t> values) {
  // The queue is captured by value and the lambda is mutable, so each copy of the returned
  // function keeps its own place in the script; EXPECT_LT also catches a scripted value outside
  // the range asked for.
  return [values](uint32_t count) mutable {
    const uint32_t v = values.front();
    if (values.size() > 1) values.pop_front();
    EXPECT_LT(v, count);
    return v;
  };
}

TEST(ShowNextMovie, ListOrders) {
  const DrawIndex noDraw = [](uint32_t) -> uint32_t {
    ADD_FAILURE() << "list order draws nothing";
    return 0;
  };
  struct {
    const char* name;
    List list;
    int32_t sequence;
    std::vector<std::string> expected;
  } cases[] = {
      {"in order wraps round", {"A", "B", "C"}, 0, {"A", "B", "C", "A", "B"}},
      {"one entry replays", {"A"}, 0, {"A", "A", "A"}},
      {"same text twice: every position in turn", {"A", "B", "A", "C"}, 0,
       {"A", "B", "A", "C", "A", "B"}},
      {"entries differing in case each play", {"a", "B", "A"}, 0, {"a", "B", "A", "a"}},
      {"intelligent random plays its shuffled list in order", {"C", "A", "B"}, 2,
       {"C", "A", "B", "C"}},
      {"any other value plays in order", {"A", "B"}, 7, {"A", "B", "A"}},
      {"negative value plays in order", {"A", "B"}, -1, {"A", "B", "A"}},
  };
  // Sequence values 0, 2, 7 and -1 all give list order here, and position is kept by index, so a
  // repeated text such as A in A, B, A, C plays each time it comes round.
  for (const auto& c : cases) {
    EXPECT_EQ(PlayOrder(c.list, c.sequence, static_cast<int>(c.expected.size()), noDraw), c.expected)
        << c.name;
  }
}

TEST(ShowNextMovie, Shuffle) {
  struct {
    const char* name;
    List list;
    std::deque<uint32_t> draws;
    std::vector<std::string> expected;
  } cases[] = {
      {"first movie is a random entry", {"A", "B", "C"}, {2, 0}, {"C", "A"}},
      {"never itself twice: draws again", {"A", "B", "C"}, {1, 1, 1, 2}, {"B", "C"}},
      {"two entries alternate", {"A", "B"}, {0, 0, 0, 1, 1, 1, 0}, {"A", "B", "A"}},
      {"one entry replays", {"A"}, {0}, {"A", "A", "A"}},
      {"all entries the same text: the draw ends", {"A", "A", "A"}, {1, 2, 0}, {"A", "A", "A"}},
      {"texts differing in case are different", {"a", "A"}, {0, 0, 1}, {"a", "A"}},
      {"same text twice and another: draws again", {"A", "A", "B"}, {0, 1, 2, 2, 1}, {"A", "B", "A"}},
  };
  // In the A, A, B case the draws 0, 1, 2, 2, 1 first give A. Next, 1 is refused because its text
  // A is playing, and 2 gives B. Then 2 is refused and 1 gives A. Repeats are judged by text, not
  // by index.
  for (const auto& c : cases) {
    EXPECT_EQ(PlayOrder(c.list, kSequenceShuffle, static_cast<int>(c.expected.size()),
                        Scripted(c.draws)),
              c.expected)
        << c.name;
  }
}

TEST(ShowNextMovie, ShuffleNeverRepeatsWithTheRealGenerator) {
  const List list = {"A", "B", "C", "D"};
  std::mt19937 generator(42);
  const DrawIndex draw = [&](uint32_t count) {
    return std::uniform_int_distribution<uint32_t>(0, count - 1)(generator);
  };
  const std::vector<std::string> played = PlayOrder(list, kSequenceShuffle, 400, draw);
  std::map<std::string, int> seen;
  for (size_t i = 0; i < played.size(); ++i) {
    if (i > 0) {
      EXPECT_NE(played[i], played[i - 1]) << i;
    }
    ++seen[played[i]];
  }
  // Four entries over 400 plays average 100 each, so a floor of 60 catches an entry that the
  // redraws starve.
  for (const std::string& entry : list) EXPECT_GT(seen[entry], 60) << entry;
}

}  // namespace
