#include "platform/cli/command_line.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>

#include "platform/safe_text.h"

namespace cli {

const char* version() { return ZORB_VERSION; }

CLI::Option* whole_number(CLI::Option* option, long long low, long long high) {
  const std::string range = std::to_string(low) + " to " + std::to_string(high);
  option->transform(CLI::Validator(
      [low, high, range](std::string& text) -> std::string {
        const size_t digits = text.size() - (!text.empty() && text[0] == '-' ? 1 : 0);
        bool plain = digits > 0 && digits <= 18;
        for (size_t i = text.size() - digits; plain && i < text.size(); ++i)
          plain = text[i] >= '0' && text[i] <= '9';
        const long long value = plain ? std::stoll(text) : 0;
        plain = plain && !(value == 0 && text[0] == '-');  // zero has no sign
        if (!plain || value < low || value > high)
          return "needs a whole number from " + range + ", not '" + pc::safe_text(text) + "'";
        text = std::to_string(value);  // "010" is ten, not an octal eight
        return std::string();
      },
      ""));
  option->option_text("N (" + range + ")");
  return option;
}

void add_standard_flags(CLI::App& app) {
  app.set_version_flag("--version", std::string(app.get_name()) + " " + version(), "Print the version and exit");
  app.allow_extras();
}

namespace {

// CLI11's messages, made one line and prefixed by the program's name.
std::string one_line(const CLI::App& app, std::string why) {
  // "--scale: 1 required INT missing" says that the value is missing.
  const size_t required = why.find(": 1 required ");
  if (required != std::string::npos && why.size() > 8 && why.compare(why.size() - 8, 8, " missing") == 0)
    why = why.substr(0, required) + " needs a value";
  for (char& c : why)
    if (c == '\n') c = ' ';
  while (!why.empty() && why.back() == ' ') why.pop_back();
  // What CLI11 quotes of the input is made safe here at the latest: each
  // long word cut on its own, so that the words after it stay, then the whole.
  std::string words;
  for (size_t at = 0; at <= why.size();) {
    const size_t space = std::min(why.find(' ', at), why.size());
    words += pc::safe_text(std::string_view(why).substr(at, space - at));
    if (space < why.size()) words += ' ';
    at = space + 1;
  }
  why = pc::safe_text(words, 3 * pc::QUOTED_INPUT_BYTES);
  const CLI::App* root = &app;
  while (root->get_parent()) root = root->get_parent();
  return root->get_name() + ": " + why + "\n";
}

} // namespace

int refuse(const CLI::App& app, const std::string& why, std::FILE* err) {
  std::fputs(one_line(app, why).c_str(), err);
  return 2;
}

namespace {

// Names the first word that no option or command took; false when there is none.
bool refuse_stray_words(const CLI::App& app, std::FILE* err) {
  const std::vector<std::string> rest = app.remaining(true);
  if (rest.empty()) return false;
  const std::vector<CLI::App*> chosen = app.get_subcommands();
  const std::string where = chosen.empty() ? "" : " for " + chosen[0]->get_name();
  const std::string word = pc::safe_text(rest[0]);
  // An option of the command given before the command's word.
  const std::string name = rest[0].substr(0, rest[0].find('='));
  const bool command_option = !chosen.empty() && name.rfind("--", 0) == 0 && chosen[0]->get_option_no_throw(name);
  if (command_option) refuse(app, pc::safe_text(name) + " is an option of " + chosen[0]->get_name() +
                                      " and stands after it", err);
  else if (rest[0].size() > 1 && rest[0][0] == '-') refuse(app, "unknown option " + word + where, err);
  else refuse(app, "unexpected argument '" + word + "'" + where, err);
  return true;
}

void add_flag_names(const CLI::App& app, std::set<std::string>& names) {
  for (const CLI::Option* o : app.get_options())
    if (o->get_expected_max() == 0)
      for (const std::string& n : o->get_lnames()) names.insert("--" + n);
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) add_flag_names(*sub, names);
}

// A flag given a value: CLI11 would read "--mute=0" as "not muted" and
// "--quiet=2" as set, so such a word is refused before parsing.
bool refuse_flag_value(const CLI::App& app, int argc, const char* const* argv, std::FILE* err) {
  std::set<std::string> flags;
  add_flag_names(app, flags);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    const char* eq = std::strchr(argv[i], '=');
    if (!eq || std::strncmp(argv[i], "--", 2) != 0) continue;
    const std::string name(argv[i], size_t(eq - argv[i]));
    if (flags.count(name)) {
      refuse(app, name + " takes no value, not '" + pc::safe_text(eq + 1) + "'", err);
      return true;
    }
  }
  return false;
}

} // namespace

int parse(CLI::App& app, int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  if (refuse_flag_value(app, argc, argv, err)) return 2;
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), out);
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), out);
    return 0;
  } catch (const CLI::CallForVersion& v) {
    std::fprintf(out, "%s\n", v.what());
    return 0;
  } catch (const CLI::ParseError& e) {
    // A word that was not understood explains more than what it left missing.
    return refuse_stray_words(app, err) ? 2 : refuse(app, e.what(), err);
  }
  return refuse_stray_words(app, err) ? 2 : -1;
}

} // namespace cli
