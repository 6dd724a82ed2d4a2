#include "apps/springboard/BeforeAfterSheet.h"

#include "apps/common/ArgumentVector.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/render/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumin::apps {

namespace fs = std::filesystem;

SheetLayout::SheetLayout(const std::array<CGSize, 4>& panelSizes) {
    // Columns as wide as their widest panel, rows as tall as their tallest:
    // a taller page hangs from the top of its row.
    const CGFloat columns[2] = {std::max(panelSizes[0].width, panelSizes[2].width),
                                std::max(panelSizes[1].width, panelSizes[3].width)};
    const CGFloat rows[2] = {std::max(panelSizes[0].height, panelSizes[1].height),
                             std::max(panelSizes[2].height, panelSizes[3].height)};
    CGFloat top = margin;
    for (std::size_t row = 0; row < 2; ++row) {
        CGFloat left = margin;
        for (std::size_t column = 0; column < 2; ++column) {
            const std::size_t index = row * 2 + column;
            labels_[index] = CGRectMake(left, top, columns[column], labelHeight);
            panels_[index] = CGRectMake(left, top + labelHeight, panelSizes[index].width,
                                        panelSizes[index].height);
            left += columns[column] + gap;
        }
        top += labelHeight + rows[row] + gap;
    }
    size_ = CGSizeMake(margin + columns[0] + gap + columns[1] + margin, top - gap + margin);
}

namespace {

void complain(const std::string& problem) {
    std::cerr << "lumin springboard: " << problem << "\n";
}

// A folder of this process's own in the temporary folder, removed with
// everything in it however the sheet ends.
class PrivateFolder {
public:
    PrivateFolder() {
        std::error_code error;
        const fs::path base = fs::temp_directory_path(error);
        if (error) {
            problem_ = "no temporary folder: " + error.message();
            return;
        }
        std::string pattern = (base / "lumin-sheet-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            problem_ = "cannot make a folder in " + base.string() + ": " + std::strerror(errno);
            return;
        }
        path_ = pattern;
    }
    ~PrivateFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const fs::path& path() const { return path_; }
    const std::string& problem() const { return problem_; }

private:
    fs::path path_;
    std::string problem_;
};

std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One panel's run of the stand-in: its picture, its messages and its end.
struct PanelRun {
    fs::path picture;
    fs::path messages;
    pid_t pid = -1;
    int status = 0;     // as waitpid answers it
    bool ended = false; // waited for
};

// Starts the program with the arguments, standard input from `input` (or
// /dev/null), standard output dropped and standard error into `messages`.
// Answers the child's id, or -1 after saying why.
pid_t startPanel(const fs::path& program, const std::vector<std::string>& arguments,
                 const std::optional<fs::path>& input, const fs::path& messages) {
    // Everything the child needs is made before fork: after it, only calls
    // that are safe in a copy of a threaded process.
    const ArgumentVector argv(program.string(), arguments);
    const std::string inputName = input ? input->string() : std::string("/dev/null");
    const std::string messagesName = messages.string();
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // A panel is of no use once the sheet is gone.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127);
        }
        // The stop signals are blocked for the parent's signal thread; the
        // stand-in takes them itself.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int in = open(inputName.c_str(), O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        const int err = open(messagesName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) {
            _exit(127);
        }
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execv(argv.program(), argv.argv());
        const char message[] = "lumin springboard: cannot start the stand-in for a panel\n";
        [[maybe_unused]] auto written = write(STDERR_FILENO, message, sizeof message - 1);
        _exit(127);
    }
    if (pid < 0) {
        complain(std::string("cannot start the stand-in for a panel: ") + std::strerror(errno));
    }
    return pid;
}

// Waits for every started panel; on a stop, ends them first.
void waitForPanels(std::array<PanelRun, 4>& runs, const std::atomic<bool>& stopped) {
    bool stopping = false;
    for (;;) {
        bool running = false;
        for (PanelRun& run : runs) {
            if (run.pid <= 0 || run.ended) {
                continue;
            }
            if (stopped && !stopping) {
                kill(run.pid, SIGTERM);
            }
            const pid_t waited = waitpid(run.pid, &run.status, WNOHANG);
            if (waited == run.pid || (waited < 0 && errno != EINTR)) {
                run.ended = true;
            } else {
                running = true;
            }
        }
        stopping = stopping || stopped;
        if (!running) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool succeeded(const PanelRun& run) {
    return run.pid > 0 && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
}

std::string howItEnded(const PanelRun& run) {
    if (run.pid <= 0) {
        return "it did not start";
    }
    if (WIFSIGNALED(run.status)) {
        return std::string("ended by a signal: ") + strsignal(WTERMSIG(run.status));
    }
    return "exit status " + std::to_string(WEXITSTATUS(run.status));
}

std::string styleWord(UIUserInterfaceStyle style) {
    return style == UIUserInterfaceStyleDark ? "dark" : "light";
}

lumin::Result<Ref<UIImage>> readPanel(const fs::path& file, CGFloat scale) {
    lumin::Result<std::vector<std::uint8_t>> bytes = graphics::readImageFileBytes(file);
    if (!bytes) {
        return bytes.error();
    }
    return UIImage::fromEncodedData(NSData::from(bytes.value()), scale);
}

// The sheet as a tree of views, so that the renderer draws it as it draws
// the lock screen: the labels in the system font, the panels as images.
Ref<UIView> sheetView(const std::array<Ref<UIImage>, 4>& panels, CGFloat scale) {
    std::array<CGSize, 4> sizes;
    std::transform(panels.begin(), panels.end(), sizes.begin(),
                   [](const Ref<UIImage>& image) { return image->size(); });
    const SheetLayout layout(sizes);
    Ref<UIView> sheet = objc::make<UIView>();
    // Whole pixels at any scale, so that the background covers the last row
    // and column too rather than leaving them half transparent.
    sheet->setFrame(CGRectMake(0, 0, std::ceil(layout.sheetSize().width * scale) / scale,
                               std::ceil(layout.sheetSize().height * scale) / scale));
    // A neutral grey between the light and the dark panels, so that neither
    // melts into it.
    sheet->setBackgroundColor(UIColor::colorWithWhite(0.42, 1));
    for (std::size_t index = 0; index < panels.size(); ++index) {
        Ref<UILabel> label = UILabel::create(layout.labelFrames()[index]);
        label->setText(NSString::from(sheetPanels[index].label));
        label->setFont(UIFont::systemFontOfSize(SheetLayout::labelPointSize, UIFontWeightSemibold));
        label->setTextColor(UIColor::whiteColor());
        label->setTextAlignment(NSTextAlignmentCenter);
        sheet->addSubview(label);
        Ref<UIImageView> panel = UIImageView::imageViewWithImage(panels[index]);
        panel->setFrame(layout.panelFrames()[index]);
        sheet->addSubview(panel);
    }
    return sheet;
}

} // namespace

int drawBeforeAfterSheet(const SheetRequest& request, const std::atomic<bool>& stopped) {
    const PrivateFolder folder;
    if (folder.path().empty()) {
        complain("--sheet: " + folder.problem());
        return 1;
    }
    std::optional<fs::path> input;
    if (request.standardInputScene) {
        input = folder.path() / "scene.json";
        std::ofstream copy(*input, std::ios::binary);
        if (!(copy << *request.standardInputScene) || !copy.flush()) {
            complain("--sheet: cannot keep standard input's scene in " + input->string());
            return 1;
        }
    }

    std::array<PanelRun, 4> runs;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const SheetPanel& panel = sheetPanels[index];
        PanelRun& run = runs[index];
        const std::string name = "panel-" + std::to_string(index);
        run.picture = folder.path() / (name + ".png");
        run.messages = folder.path() / (name + ".log");
        std::vector<std::string> arguments = request.arguments;
        arguments.insert(arguments.end(),
                         {"--render", run.picture.string(), "--style", styleWord(panel.style)});
        if (!panel.withLibraries) {
            arguments.push_back("--safe-mode");
        }
        run.pid = startPanel(request.program, arguments, input, run.messages);
    }
    waitForPanels(runs, stopped);

    if (stopped) {
        complain("--sheet: stopped; no sheet written");
        return 1;
    }
    // The panels all say the same of a bad scene: the first one's words.
    for (std::size_t index = 0; index < runs.size(); ++index) {
        if (!succeeded(runs[index])) {
            std::cerr << readWhole(runs[index].messages);
            complain(std::string("--sheet: the panel \"") + sheetPanels[index].label +
                     "\" was not drawn (" + howItEnded(runs[index]) + "); no sheet written");
            return 1;
        }
    }
    // What the libraries' panel said (what was loaded, warnings about the
    // scene), once.
    std::cerr << readWhole(runs[1].messages);

    // Read at the screen's scale, the panels measure in points as the lock
    // screen does.
    const CGFloat panelScale = UIScreen::mainScreen()->scale();
    std::array<Ref<UIImage>, 4> panels;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        lumin::Result<Ref<UIImage>> image = readPanel(runs[index].picture, panelScale);
        if (!image) {
            complain("--sheet: the panel \"" + std::string(sheetPanels[index].label) +
                     "\" cannot be read back: " + image.error().message);
            return 1;
        }
        panels[index] = std::move(image).value();
    }
    dispatch::RunLoop::main(); // the views' thread is this one
    const uikit::ViewRenderer renderer(request.scale.value_or(panelScale));
    lumin::Result<uikit::WrittenImage> written =
        renderer.writePng(sheetView(panels, renderer.scale()), request.sheet);
    if (!written) {
        complain(written.error().message);
        return 1;
    }
    return 0;
}

} // namespace lumin::apps
