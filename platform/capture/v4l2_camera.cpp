// V4L2 cameras: YUYV (preferred) or Motion-JPEG at 640 x 480 where the device offers it,
// streamed through four memory-mapped buffers. readFrame never waits: it takes the newest
// filled buffer and hands the others back to the driver.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/capture/camera.h"
#include "platform/foundation/log.h"

namespace platform::capture {

namespace {

int xioctl(int fd, unsigned long request, void* arg) {
    int r;
    do {
        r = ioctl(fd, request, arg);
    } while (r == -1 && errno == EINTR);
    return r;
}

}  // namespace

struct V4L2Source::State {
    int fd = -1;
    std::string path, card;
    PictureFormat format = PictureFormat::YUYV;
    int width = 0, height = 0;
    double rate = 30;
    struct Buffer {
        void* start = MAP_FAILED;
        size_t length = 0;
    };
    std::vector<Buffer> buffers;
    bool streaming = false;
    int64_t count = 0;

    ~State() {
        stopStreaming();
        unmap();
        if (fd >= 0) ::close(fd);
    }
    void unmap() {
        for (auto& b : buffers)
            if (b.start != MAP_FAILED) munmap(b.start, b.length);
        buffers.clear();
        if (fd >= 0) {
            v4l2_requestbuffers req{};
            req.count = 0;
            req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            req.memory = V4L2_MEMORY_MMAP;
            xioctl(fd, VIDIOC_REQBUFS, &req);
        }
    }
    void stopStreaming() {
        if (!streaming) return;
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        xioctl(fd, VIDIOC_STREAMOFF, &type);
        streaming = false;
    }
};

std::string V4L2Source::probe(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    v4l2_capability cap{};
    std::string card;
    if (xioctl(fd, VIDIOC_QUERYCAP, &cap) == 0) {
        const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        if ((caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING))
            card.assign(reinterpret_cast<const char*>(cap.card), strnlen(reinterpret_cast<const char*>(cap.card),
                                                                         sizeof cap.card));
    }
    ::close(fd);
    return card;
}

std::unique_ptr<V4L2Source> V4L2Source::open(const std::string& path) {
    const std::string card = probe(path);
    if (card.empty()) return nullptr;
    std::unique_ptr<V4L2Source> s(new V4L2Source);
    s->state_ = std::make_unique<State>();
    State& st = *s->state_;
    st.path = path;
    st.card = card;
    st.fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (st.fd < 0) return nullptr;
    // YUYV first, Motion-JPEG when the device offers no YUYV; 640 x 480, or what it gives.
    bool hasYuyv = false, hasMjpeg = false;
    v4l2_fmtdesc desc{};
    desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    for (desc.index = 0; xioctl(st.fd, VIDIOC_ENUM_FMT, &desc) == 0; ++desc.index) {
        if (desc.pixelformat == V4L2_PIX_FMT_YUYV) hasYuyv = true;
        if (desc.pixelformat == V4L2_PIX_FMT_MJPEG || desc.pixelformat == V4L2_PIX_FMT_JPEG) hasMjpeg = true;
    }
    if (!hasYuyv && !hasMjpeg) {
        NSLog("Camera %s offers neither YUYV nor Motion-JPEG", path.c_str());
        return nullptr;
    }
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = 640;
    fmt.fmt.pix.height = 480;
    fmt.fmt.pix.pixelformat = hasYuyv ? V4L2_PIX_FMT_YUYV : V4L2_PIX_FMT_MJPEG;
    fmt.fmt.pix.field = V4L2_FIELD_NONE;
    if (xioctl(st.fd, VIDIOC_S_FMT, &fmt) != 0) return nullptr;
    st.format = fmt.fmt.pix.pixelformat == V4L2_PIX_FMT_YUYV ? PictureFormat::YUYV : PictureFormat::JPEG;
    st.width = static_cast<int>(fmt.fmt.pix.width);
    st.height = static_cast<int>(fmt.fmt.pix.height);
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(st.fd, VIDIOC_G_PARM, &parm) == 0 && parm.parm.capture.timeperframe.numerator > 0)
        st.rate = static_cast<double>(parm.parm.capture.timeperframe.denominator) /
                  parm.parm.capture.timeperframe.numerator;
    return s;
}

V4L2Source::~V4L2Source() = default;

std::string V4L2Source::name() const { return state_->card; }
PictureFormat V4L2Source::format() const { return state_->format; }
int V4L2Source::width() const { return state_->width; }
int V4L2Source::height() const { return state_->height; }
double V4L2Source::framesPerSecond() const { return state_->rate; }
bool V4L2Source::isRunning() const { return state_->streaming; }

bool V4L2Source::start() {
    State& st = *state_;
    if (st.streaming) return true;
    v4l2_requestbuffers req{};
    req.count = 4;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    if (xioctl(st.fd, VIDIOC_REQBUFS, &req) != 0 || req.count < 2) {
        NSLog("Camera %s gives no streaming buffers", st.path.c_str());
        return false;
    }
    for (uint32_t i = 0; i < req.count; ++i) {
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        buf.index = i;
        if (xioctl(st.fd, VIDIOC_QUERYBUF, &buf) != 0) {
            st.unmap();
            return false;
        }
        State::Buffer b;
        b.length = buf.length;
        b.start = mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, st.fd, buf.m.offset);
        st.buffers.push_back(b);
        if (b.start == MAP_FAILED || xioctl(st.fd, VIDIOC_QBUF, &buf) != 0) {
            st.unmap();
            return false;
        }
    }
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(st.fd, VIDIOC_STREAMON, &type) != 0) {
        st.unmap();
        return false;
    }
    st.streaming = true;
    st.count = 0;
    return true;
}

void V4L2Source::stop() {
    state_->stopStreaming();
    state_->unmap();
}

bool V4L2Source::readFrame(CameraFrame& out) {
    State& st = *state_;
    if (!st.streaming) return false;
    bool got = false;
    while (true) {
        pollfd p{st.fd, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        if (xioctl(st.fd, VIDIOC_DQBUF, &buf) != 0) break;
        if (buf.index < st.buffers.size() && !(buf.flags & V4L2_BUF_FLAG_ERROR)) {
            const auto* data = static_cast<const uint8_t*>(st.buffers[buf.index].start);
            const size_t used = std::min<size_t>(buf.bytesused, st.buffers[buf.index].length);
            out.bytes.assign(data, data + used);
            out.format = st.format;
            out.width = st.width;
            out.height = st.height;
            out.time = static_cast<double>(buf.timestamp.tv_sec) + buf.timestamp.tv_usec * 1e-6;
            out.number = st.count++;
            got = true;
        }
        xioctl(st.fd, VIDIOC_QBUF, &buf);
    }
    return got;
}

}  // namespace platform::capture
