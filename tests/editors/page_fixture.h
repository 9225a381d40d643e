#pragma once
// A whole database with every page of the editors, hosted in a shown window like the main window's
// editor area.

#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <any>
#include <memory>

#include "editors/editor_fixtures.h"
#include "editors/editor_pages.h"
#include "model/device_configuration.h"
#include "model/scripted_prompt.h"
#include "schema/database.h"

namespace quillon::testing {

class PageTest : public ::testing::Test {
 protected:
  PageTest() {
    host.resize(760, 620);
    new QVBoxLayout(&host);
    host.layout()->setContentsMargins(0, 0, 0, 0);
    context.prompt = &prompt;
    db = AssembleDatabase("/nonexistent/noname.qcf", DefaultConfiguration(), pages.Views());
    db->SetPrompt(&prompt);
    db->root->ShowAsTreeRoot(&tree);
    EXPECT_TRUE(ShowActive(host));
  }
  ~PageTest() override {
    if (shown) shown->HideEditor();
  }

  // What the tree does when a table is selected.
  void Show(KT_TABLE& table) {
    if (shown) shown->HideEditor();
    shown = &table;
    table.ShowEditor(std::any(static_cast<QWidget*>(&host)), std::any());
    QApplication::processEvents();
  }
  KT_TABLE& Table(const std::string& name) { return *db->FindTable(name); }

  ScriptedPrompt prompt;
  FakeContext context;
  ScriptedNumberEntry numbers;
  FakeTree tree;
  QWidget host;
  EditorPages pages{&host, context, numbers};  // lent to the database: tables take their pages at birth
  std::unique_ptr<Database> db;
  KT_TABLE* shown = nullptr;
};

}  // namespace quillon::testing
