-- A small source database for the demo: customers and their orders.
drop table if exists order_lines;
drop table if exists orders;
drop table if exists customers;

create table customers (
    customer_id integer primary key,
    name varchar(60) not null,
    city varchar(40),
    joined date,
    credit numeric(12,2) default 0
);

create table orders (
    order_id integer primary key,
    customer_id integer not null references customers(customer_id),
    ordered_at timestamp not null,
    status varchar(12) default 'open',
    note text
);

create table order_lines (
    order_id integer not null references orders(order_id),
    line_no integer not null,
    product varchar(80) not null,
    quantity integer not null,
    unit_price numeric(10,2) not null,
    primary key (order_id, line_no)
);

insert into customers values (1, 'Müller & Söhne', 'Köln', '2019-03-14', 2500.00);
insert into customers values (2, 'Åsa Lindqvist', 'Göteborg', '2020-11-02', 0);
insert into customers values (3, '山田商店', '大阪', '2021-07-30', 1200.50);
insert into customers values (4, 'O''Brien Ltd', NULL, NULL, NULL);

insert into orders values (10, 1, '2024-01-15 09:30:00.125', 'shipped', 'first order; paid');
insert into orders values (11, 1, '2024-02-01 14:05:00', 'open', NULL);
insert into orders values (12, 3, '2024-02-03 08:00:00', 'open', '');
insert into orders values (13, 2, '2024-02-04 17:45:59.999', 'cancelled', 'customer asked');

insert into order_lines values (10, 1, 'Bolt M8', 200, 0.12);
insert into order_lines values (10, 2, 'Nut M8', 200, 0.05);
insert into order_lines values (11, 1, 'Washer 8 mm', 500, 0.02);
insert into order_lines values (12, 1, 'ネジ', 1000, 0.03);
insert into order_lines values (13, 1, 'Drill bit 6 mm', 3, 4.90);
