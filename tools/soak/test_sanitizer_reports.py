"""Checks of the soak tool's report reading (python3 -m pytest tools/soak)."""

from sanitizer_reports import is_known_engine_teardown_report, split_reports

ENGINE = "/lib/x86_64-linux-gnu/libQt6WebEngineCore.so.6"

# As the client's log shows it at every page teardown (allocation stack shortened).
ENGINE_TEARDOWN = f"""PulseAudioService: pa_context_connect() failed
=================================================================
==13635==ERROR: AddressSanitizer: new-delete-type-mismatch on 0x608000068a20 in thread T0:
  object passed to delete has wrong type:
  size of the allocated type:   88 bytes;
  size of the deallocated type: 24 bytes.
    #0 0x7f8e9baba3c8 in operator delete(void*, unsigned long) ../../../../src/libsanitizer/asan/asan_new_delete.cpp:164
    #1 0x7f8e96573e9a  ({ENGINE}+0x4173e9a)
    #2 0x7f8e96573f10  ({ENGINE}+0x4173f10)
    #3 0x7f8e96569af6  ({ENGINE}+0x4169af6)
    #10 0x7f8e93015e3e in QtWebEngineCore::WebContentsAdapter::~WebContentsAdapter() ({ENGINE}+0xc15e3e)
    #11 0x7f8e96468b3b in QWebEnginePagePrivate::~QWebEnginePagePrivate() ({ENGINE}+0x4068b3b)

0x608000068a20 is located 0 bytes inside of 88-byte region [0x608000068a20,0x608000068a78)
allocated by thread T0 here:
    #0 0x7f8e9bab94c8 in operator new(unsigned long) ../../../../src/libsanitizer/asan/asan_new_delete.cpp:95
    #1 0x7f8e96575939  ({ENGINE}+0x4175939)

SUMMARY: AddressSanitizer: new-delete-type-mismatch ../../../../src/libsanitizer/asan/asan_new_delete.cpp:164 in operator delete(void*, unsigned long)
==13635==HINT: if you don't care about these errors you may set ASAN_OPTIONS=new_delete_type_mismatch=0
"""

OURS = """=================================================================
==15032==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000024 at pc 0x55d77d768294 bp 0x7ffcb1f5bee0 sp 0x7ffcb1f5bed8
READ of size 4 at 0x602000000024 thread T0
    #0 0x55d77d768293 in lanpo::qt::QtPlatform::destroyWindow(lanpo::WindowId) /work/main/src/platform/qt/QtPlatform.cpp:230
    #1 0x7f3e28445249 in __libc_start_call_main ../sysdeps/nptl/libc_start_call_main.h:58

SUMMARY: AddressSanitizer: heap-use-after-free /work/main/src/platform/qt/QtPlatform.cpp:230 in lanpo::qt::QtPlatform::destroyWindow(lanpo::WindowId)
==15032==ABORTING
"""

UBSAN = """qt.qpa.xcb: some warning
/work/main/src/chrome/ColorEffects.cpp:3:62: runtime error: signed integer overflow: 2147483647 + 1 cannot be represented in type 'int'
    #0 0x559090df91bd in lanpo::brighten(int, int) /work/main/src/chrome/ColorEffects.cpp:3
    #1 0x559090df91dd in main /work/main/src/app/main.cpp:4
"""


def test_the_engine_teardown_report_is_recognised():
    reports = split_reports(ENGINE_TEARDOWN)
    assert len(reports) == 1
    assert reports[0].complete and reports[0].kind == "new-delete-type-mismatch"
    assert is_known_engine_teardown_report(reports[0])


def test_the_same_kind_through_our_code_counts():
    ours = ENGINE_TEARDOWN.replace(
        f"    #2 0x7f8e96573f10  ({ENGINE}+0x4173f10)",
        "    #2 0x55d77d768293 in lanpo::qt::BrowserControl::~BrowserControl() "
        "/work/main/src/platform/qt/BrowserControl.cpp:40")
    assert not is_known_engine_teardown_report(split_reports(ours)[0])


def test_another_kind_in_the_same_destructor_counts():
    other = ENGINE_TEARDOWN.replace("new-delete-type-mismatch", "alloc-dealloc-mismatch")
    assert not is_known_engine_teardown_report(split_reports(other)[0])


def test_a_stack_that_stops_short_of_the_destructor_counts():
    lines = [line for line in ENGINE_TEARDOWN.splitlines() if "#10 " not in line]
    assert not is_known_engine_teardown_report(split_reports("\n".join(lines))[0])


def test_reports_of_ours_and_ubsan():
    reports = split_reports(ENGINE_TEARDOWN + OURS + UBSAN, finished=True)
    assert [r.kind for r in reports] == ["new-delete-type-mismatch", "heap-use-after-free",
                                          "runtime error"]
    assert all(r.complete for r in reports)
    assert [is_known_engine_teardown_report(r) for r in reports] == [True, False, False]
    assert reports[1].signature() == ("AddressSanitizer heap-use-after-free in "
                                      "lanpo::qt::QtPlatform::destroyWindow(lanpo::WindowId)")
    assert reports[2].signature().endswith("in lanpo::brighten(int, int)")


def test_a_report_still_being_written_is_not_complete():
    half = OURS.split("SUMMARY")[0]
    assert not split_reports(half)[0].complete
    assert split_reports(half, finished=True)[0].complete
