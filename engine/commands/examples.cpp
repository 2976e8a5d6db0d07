// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/commands/examples.h"

namespace drovane {

// Holds the sample inputs of the main window as constant texts, many with a Vietnamese note after
// "//" inside the string itself. The list is exactly full with 46 entries, and the size must agree
// with the declaration in the header, which also gives this const array external linkage. Two
// entries are written as two adjacent literals that the compiler joins, so they count once each.
// For the same reason a comma lost between two entries would merge them without an error and leave
// a null pointer at the end. Some entries use a, b or ans, so what they give depends on the values
// stored before.
const char* const kMainExamples[46] = {
    "(1,3,4,2)[2]  // số thứ 2 của mảng 1,3,4,2",
    "1,2,4,3  // mảng 1,2,4,3",
    "1+2*3 ",
    "1+5 2 // 1+52, dấu trắng bị bỏ qua khi đọc, từ dấu // máy sẽ hiểu là phần chú thích, ko tính",
    "1+Asin0.5 // hàm 1 đối số có thể bỏ qua cặp dấu ngoặc",
    "1+Sin3",
    "-2(1+2)^3 // phép nhân trước dấu ngoặc có thể bỏ qua cho gọn",
    "a=(1,3,4),Sum(a) // gán a bằng mảng sau đó tính tổng mảng",
    "a=1+(b=2) // a sẽ bằng 3, b=2",
    "a=1+2*3",
    "Array(Random(1,i),[i,1,10]) // tạo mảng ngẫu nhiên, phần tử thứ i có giá trị ngẫu nhiên từ 1 đến i",
    "Array(x^2+1,[x,1,5]) // tạo 1 mảng với giá trị là giá trị của hàm từ 1 tới 5",
    "b=(1,3,2,4),b[2] // gán b bằng 1 mảng rồi và hiện phần tử thứ 2 của B, nhấn enter 2 lần để cập nhật",
    "b=(4+2,5) // b là 1 mảng",
    "b=a+b // khi lấy 1 mảng thực hiện phép +-*/ thì chương trình sẽ rút phần tử đầu tiên đem tính toán",
    "Cos(Sin1+4^2)  // các hàm lồng nhau bao nhiêu lớp cũng đc, riêng hàm giải phương trình (eqn) tính tổng (sum) lặp "
    "lại (loop) ko đc lòng vào nhau",
    "Count(a) // đếm số phần tử của a",
    "Count(Eqn(x^3-3x)) // đếm số nghiệm của PT",
    "e^2  // e bình phương, nếu e chưa có thì reset lại bộ nhớ",
    "Eqn(x^2-2) // mặc định giải từ đoạn [-15,15]",
    "Eqn(x^2-5,[-15,15]) // giải phương trình X^2-5=0 trên đoạn [-15,15]",
    "Eqn(x+Sin(x)+Eqn(x+Cos(x),[-10,10])+2,[-15,15]) // giải PT Eqn(x+Cos(x),[-10,10]) rồi lấy nghiệm đầu tiên thay "
    "vào PT giải tiếp ^_^",
    "Fac(Range(1,10)) // xuất giai thừa 10 số tự nhiên đầu tiên",
    "Fib(Range(1,10)) // xuất 10 số fibonaci đầu tiên",
    "IsPrime(11!+1) // Kiểm tra một số có phải nguyên tố ko!",
    "Knf(2,6) //  ước chung của 2,6",
    "Loop(Sqrt(ans)+1,[100]) // lặp lại việc lấy căn của kết quả rồi cộng 1 , 100 lần",
    "Loop(x=Sqrt(x)+1,[100]) // lặp lại việc gán X=xqrtX+1, 100 lần",
    "Max(1,2+3,1-2-Sin(3)) // giá trị lớn nhất của mảng",
    "Max(1+2^Min(3,4),4,5) // giá trị lớn nhất vào nhỏ nhất lòng nhau",
    "Max(b,3) // giá trị lớn nhất của mảng B và số 3",
    "Max(Eqn(x^2-5,[-15,15])) // tìm nghiệm lớn nhất của phương trình",
    "Max(Sin(1,2,3),4)",
    "pi=3.1415926536 // gán lại Pi, ít chính xác hơn tẹo",
    "Prime(100) // Số nguyên tố thứ 100, Nếu gặp lỗi, vào tùy chọn -> Tải gói số nguyên tố.",
    "Range(-2,10) // khởi tạo 1 mảng từ -2 đến 10",
    "Rnd(1,4,5,7,2) // số ngẫu nhiên từ 1 trong số 1,4,5,7,2",
    "Rnd(4,9) // số ngẫu nhiên từ 4,9",
    "Rnd(6) // số ngẫu nhiên từ 0 đến 5",
    "Round(123.4) // 123",
    "Round(132.4,456,45.5) // 132,465,45",
    "Roundto(123,456,-2) //123.45",
    "Roundto(123.456,2) // 100",
    "Sin(pi)",
    "Sum(1,5,4,1+2*3) //tổng của",
    "Sum(1/x!,[x,0,20]) // tỏng nghịch đảo giai thừa từ 0 đến 20, trả về e",
};

} // namespace drovane
