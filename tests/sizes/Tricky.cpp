// What scripts/size-check.sh must read right: braces in strings, raw
// strings, character literals and comments, preprocessor lines, initialiser
// lists and brace-initialised members, lambdas at namespace scope, operators
// and macros. The size check's listing of this file is Tricky.expected.
#include <functional>
#include <stdexcept>
#include <string>

#define OPEN_BRACE {
#define CHECKED_TWICE(condition, message)                                                   \
  do {                                                                                      \
    if (!(condition) || !(condition)) throw std::runtime_error(std::string("}") + message); \
  } while (false)

extern "C" {
int plainC(int value) {
  return value + 1;
}
}

namespace fixture {

enum class Kind : int { First, Second };

constexpr long long kMillion = 1'000'000;
const auto kLambda = [](int value) {
  // Not a function of its own: an initialiser.
  return value * 2;
};

std::string braces() {
  const std::string open = "{{ \" {";
  const char close = '}';
  const char quote = '\'';
  // } a comment with a brace
  /* { another,
     over lines } */
  return open + close + quote;
}

std::string raw() {
  return R"json({"key": "}", "more": [1, 2, {
    "nested": "{"
  }]})json";
}

class Widget {
 public:
  explicit Widget(int size) : size_{size}, name_("widget"), onClick_{} {
    if (size_ > 0) name_ += "!";
  }
  int size() const { return size_; }
  bool operator==(const Widget& other) const { return size_ == other.size_; }
  int operator()(int add) const {
    // Its name is its own.
    return size_ + add;
  }
  auto twice() const -> int {
    // A trailing return type.
    return size_ * 2;
  }

  struct Part {
    int weight() const {
      // A class in a class.
      return 1;
    }
  };

 private:
  int size_;
  std::string name_;
  std::function<void()> onClick_{};
};

// Counted from the template's line.
template <typename LongTypeName>
LongTypeName largestOfAll(const LongTypeName& firstCandidate, const LongTypeName& secondCandidate) {
  return firstCandidate > secondCandidate ? firstCandidate : secondCandidate;
}

#define CHECK_THAT(name) int check_##name()
CHECK_THAT(sizes) {
  return kMillion > 0 ? 1 : 0;
}

int justRight() {
  int total = 0;
  total += 1;
  total += 2;
  total += 3;
  total += 4;
  total += 5;
  total += 6;
  total += 7;
  total += 8;
  return total;
}

int tooLong() {
  int total = 0;
  total += 1;
  total += 2;
  total += 3;
  total += 4;
  total += 5;
  total += 6;
  total += 7;
  total += 8;
  total += 9;
  return total;
}

}  // namespace fixture
