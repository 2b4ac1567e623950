// A download is saved only by the rule of a page of the program's own; one whose page the
// program does not know (none, or a page of another kind) is refused without asking anyone.

#include "platform/qt/browser/DownloadAdmission.h"

#include <gtest/gtest.h>

#include <QObject>
#include <memory>
#include <ostream>

namespace lanpo::qt::browser {
namespace {

// A page of the program's own kind: a QObject that also implements DownloadAdmitter, answers with
// a fixed verdict and counts how often it was asked.
class OwnPage : public QObject, public DownloadAdmitter {
public:
    explicit OwnPage(bool admits) : m_admits(admits) {}
    bool admitDownload() override {
        ++asked;
        return m_admits;
    }
    int asked = 0;

private:
    bool m_admits;
};

// The pages the test builds: none (a null pointer), a plain QObject, or an OwnPage that admits or
// one that refuses.
enum class Page { None, OtherKind, OwnAdmitting, OwnRefusing };

struct AdmissionCase {
    const char* title;
    Page page;
    DownloadAdmission verdict;
};

std::ostream& operator<<(std::ostream& out, const AdmissionCase& c) { return out << c.title; }

class DownloadAdmissionTest : public testing::TestWithParam<AdmissionCase> {};

TEST_P(DownloadAdmissionTest, OnlyAPageOfTheProgramsOwnAdmits) {
    const AdmissionCase& c = GetParam();
    // page owns the object in every case. own is a non-owning pointer kept so the counter can be
    // read after the move into page.
    std::unique_ptr<QObject> page;
    OwnPage* own = nullptr;
    if (c.page == Page::OtherKind) page = std::make_unique<QObject>();
    if (c.page == Page::OwnAdmitting || c.page == Page::OwnRefusing) {
        auto made = std::make_unique<OwnPage>(c.page == Page::OwnAdmitting);
        own = made.get();
        page = std::move(made);
    }
    // admissionOf gets only a QObject pointer, which is null for Page::None, so it must tell the
    // program's own pages from others by itself.
    EXPECT_EQ(admissionOf(page.get()), c.verdict);
    if (own != nullptr) {
        // Each call asks the page exactly once.
        EXPECT_EQ(own->asked, 1) << "the page's own rule counts each download";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, DownloadAdmissionTest,
    testing::Values(AdmissionCase{"none", Page::None, DownloadAdmission::UnknownPage},
                    AdmissionCase{"otherKind", Page::OtherKind, DownloadAdmission::UnknownPage},
                    AdmissionCase{"ownAdmitting", Page::OwnAdmitting, DownloadAdmission::Admitted},
                    AdmissionCase{"ownRefusing", Page::OwnRefusing,
                                  DownloadAdmission::RefusedByPage}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace lanpo::qt::browser
