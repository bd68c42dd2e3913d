#include "StoreFileTest.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>

void StoreFileTest::SetUp() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "stagestrike-store-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot create a folder from " << pattern;
  dir_ = pattern;
}

void StoreFileTest::TearDown() {
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  EXPECT_FALSE(ec) << "cannot remove " << dir_ << ": " << ec.message();
}

std::vector<std::string> StoreFileTest::logged(engine::LogLevel level,
                                               std::string_view text) const {
  std::vector<std::string> found;
  for (const std::string& message : log_->messages(level)) {
    if (message.find(text) != std::string::npos) found.push_back(message);
  }
  return found;
}

std::string StoreFileTest::readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void StoreFileTest::writeBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  ASSERT_TRUE(out) << "cannot write " << path;
}

std::vector<std::string> StoreFileTest::query(const std::filesystem::path& path,
                                              const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  const char* next = sql.c_str();
  while (rc == SQLITE_OK && *next != '\0') {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, next, -1, &statement, &next);
    while (rc == SQLITE_OK && statement && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      rows.emplace_back(text ? text : "NULL");
      rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(statement);
  }
  if (rc != SQLITE_OK) {
    ADD_FAILURE() << "'" << sql << "' on " << path << " failed: " << sqlite3_errmsg(db);
    rows = {std::string("error: ") + sqlite3_errmsg(db)};
  }
  sqlite3_close(db);
  return rows;
}
